# Scene 0, the main menu, in builder code: one file a screen (backdrop, main panel, save notice, settings,
# achievements, manual, about, statistics).
add_library(game_scene_menu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene_cards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene_backdrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene_notice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene_achievements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene_manual.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene_about.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene_statistics.cpp)
target_include_directories(game_scene_menu PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_scene_menu
  PUBLIC engine_core
  PRIVATE game_widgets game_board game_menu game_save_notice game_rules game_pin_spawner game_labels game_screens_links game_services
          game_localization game_achievements engine_render engine_ui engine_audio)
vaskor_warnings(game_scene_menu)
