# The widgets both scene builders make alike (labels with their text keys, rounded buttons).
add_library(game_scene_widgets STATIC ${CMAKE_CURRENT_LIST_DIR}/scene_widgets.cpp)
target_include_directories(game_scene_widgets PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_scene_widgets PUBLIC engine_core engine_ui PRIVATE game_localization)
vaskor_warnings(game_scene_widgets)
