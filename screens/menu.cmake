# The main menu's controller: settings, panels, the achievements list, the daily entry, the statistics card, and
# leaving for the board.
add_library(game_menu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/landing_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statistics_panel.cpp)
target_include_directories(game_menu PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_menu
  PUBLIC engine_core engine_audio engine_ui engine_platform game_rules
  PRIVATE engine_device game_localization game_labels game_achievements game_services)
vaskor_warnings(game_menu)
