# The menu's backdrop of falling pins.
add_library(game_pin_spawner STATIC ${CMAKE_CURRENT_LIST_DIR}/pin_spawner.cpp)
target_include_directories(game_pin_spawner PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_pin_spawner PUBLIC engine_core engine_platform)
vaskor_warnings(game_pin_spawner)
