# The label components that fill interface labels with localized texts (TextGetter, TextVersionGetter and
# the older localization component). Kept apart from game_localization, which needs no UI.
add_library(game_labels STATIC
  ${CMAKE_CURRENT_LIST_DIR}/localization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_getter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_version_getter.cpp
)
target_include_directories(game_labels PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_labels PUBLIC game_localization engine_core engine_ui engine_platform engine_ads)
vaskor_warnings(game_labels)
