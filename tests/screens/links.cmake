vaskor_add_test(screens_links_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/hyperlink_handler_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/social_media_share_test.cpp
  LIBS game_screens_links)
