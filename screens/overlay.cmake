# The in-game overlay of the board scene: the end-of-game message, the end buttons and their handlers.
add_library(game_overlay STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui_controller.cpp
)
target_include_directories(game_overlay PUBLIC ${CMAKE_SOURCE_DIR})
# The turn cycle (game/) writes the overlay's message; play-again reaches it back through UIController::SetCycleClear.
target_link_libraries(game_overlay PUBLIC game_rules game_labels game_localization game_screens_links engine_core engine_ui)
vaskor_warnings(game_overlay)
