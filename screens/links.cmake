# Sharing and links: the share button's component and the link handler of rich-text labels.
add_library(game_screens_links STATIC
  ${CMAKE_CURRENT_LIST_DIR}/hyperlink_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/social_media_share.cpp
)
target_include_directories(game_screens_links PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_screens_links PUBLIC engine_core engine_device engine_share engine_ui game_localization)
vaskor_warnings(game_screens_links)
