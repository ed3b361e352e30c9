# The board scene (scene 1): builder code with every value the scene sets (board_scene_values.h), one file per
# part of the screen: the board, the control area, the overlay.
add_library(game_scene_board STATIC
  ${CMAKE_CURRENT_LIST_DIR}/board_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_scene_look.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_scene_board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_scene_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_scene_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_scene_overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_scene_aids.cpp)
target_include_directories(game_scene_board PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_scene_board
  PUBLIC game_aids game_board game_turns game_overlay game_labels game_localization game_achievements game_rules
         engine_core engine_physics engine_render engine_animation engine_ui
  PRIVATE game_widgets)
vaskor_warnings(game_scene_board)
