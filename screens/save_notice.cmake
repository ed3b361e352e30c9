# The menu's notice that the player's progress cannot be saved right now, with its try again.
add_library(game_save_notice STATIC ${CMAKE_CURRENT_LIST_DIR}/save_notice.cpp)
target_include_directories(game_save_notice PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_save_notice
  PUBLIC engine_core engine_ui
  PRIVATE engine_platform game_rules game_achievements)
vaskor_warnings(game_save_notice)
