# The main menu's controller: settings, panels, the achievements list, and leaving for the board.
add_library(game_menu STATIC ${CMAKE_CURRENT_LIST_DIR}/landing_controller.cpp)
target_include_directories(game_menu PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_menu
  PUBLIC engine_core engine_audio engine_ui engine_platform
  PRIVATE engine_device game_rules game_localization game_labels game_achievements game_services)
vaskor_warnings(game_menu)
