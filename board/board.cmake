# The play field of the board scene: the board controller with its rows and code reveal, pin dragging, the
# finish-turn button and the desktop keys.
add_library(game_board STATIC
  ${CMAKE_CURRENT_LIST_DIR}/board_camera_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drag_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_field_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_helper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pin_symbol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/world_click_btn.cpp
)
target_include_directories(game_board PUBLIC ${CMAKE_SOURCE_DIR})
# The turn cycle (game/) conducts the board; the board reaches it back only through board/turn_cycle_link.h.
target_link_libraries(game_board
  PUBLIC game_rules engine_core engine_platform engine_physics engine_render engine_animation engine_audio)
vaskor_warnings(game_board)
