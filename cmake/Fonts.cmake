# The font faces the game ships, in both builds: each is cut down at build time (hb-subset, cmake/subset_font.cmake)
# to the characters the game can draw, into ${VASKOR_FONT_DIR}. The browser build packs that folder, the install
# lays it out under resources/fonts, and the desktop build reads the same files (engine/platform/font_lookup_bundled.cpp),
# so what the fitting tests measure is what the page draws.
#
# A new face: one vaskor_font_face() line below, with the character sources it needs if they are not the common
# ones. A new file of player-facing texts outside the language files: add it to VASKOR_FONT_TEXTS.
find_program(VASKOR_HB_SUBSET hb-subset)
if(NOT VASKOR_HB_SUBSET)
  message(FATAL_ERROR "hb-subset not found: install libharfbuzz-bin (scripts/install-deps.sh)")
endif()
set(VASKOR_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")

# Where the drawn characters come from (printable ASCII is always kept): the language files, and the few texts the
# code carries itself (the stand-in services' texts in their own languages, the language names, the engine's test
# screen).
file(GLOB vaskor_language_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/localization/text_*.xml")
set(VASKOR_FONT_TEXTS
  ${vaskor_language_files}
  "${CMAKE_SOURCE_DIR}/engine/platform/ads/ad_texts.cpp"
  "${CMAKE_SOURCE_DIR}/engine/platform/share/share_service.cpp"
  "${CMAKE_SOURCE_DIR}/scenes/menu_scene_settings.cpp"
  "${CMAKE_SOURCE_DIR}/engine/ui/test_screen.cpp")

set_property(GLOBAL PROPERTY vaskor_font_outputs "")
set_property(GLOBAL PROPERTY vaskor_font_table "")

# vaskor_font_face(FAMILY <family> STYLE Regular|Bold|Italic|BoldItalic SOURCE <font file> [TEXTS <files>...])
# Ships SOURCE, subset to the characters of TEXTS (default VASKOR_FONT_TEXTS), under its own file name. The game
# finds a family by its Regular face; its other styles are found beside it, and a style not shipped is synthesised.
function(vaskor_font_face)
  cmake_parse_arguments(PARSE_ARGV 0 face "" "FAMILY;STYLE;SOURCE" "TEXTS")
  if(NOT face_FAMILY OR NOT face_STYLE MATCHES "^(Regular|Bold|Italic|BoldItalic)$" OR NOT EXISTS "${face_SOURCE}")
    message(FATAL_ERROR "vaskor_font_face: needs FAMILY, STYLE (Regular, Bold, Italic or BoldItalic) and an existing "
                        "SOURCE (got '${face_FAMILY}' '${face_STYLE}' '${face_SOURCE}'; is fonts-liberation2 installed?)")
  endif()
  if(NOT face_TEXTS)
    set(face_TEXTS ${VASKOR_FONT_TEXTS})
  endif()
  get_filename_component(name "${face_SOURCE}" NAME)
  set(output "${VASKOR_FONT_DIR}/${name}")
  string(REPLACE ";" "|" texts "${face_TEXTS}")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DHB_SUBSET=${VASKOR_HB_SUBSET}" "-DSOURCE=${face_SOURCE}" "-DOUTPUT=${output}"
            "-DTEXTS=${texts}" -P "${CMAKE_SOURCE_DIR}/cmake/subset_font.cmake"
    DEPENDS "${face_SOURCE}" ${face_TEXTS} "${CMAKE_SOURCE_DIR}/cmake/subset_font.cmake"
    COMMENT "Subsetting ${name}" VERBATIM)
  set_property(GLOBAL APPEND PROPERTY vaskor_font_outputs "${output}")
  set_property(GLOBAL APPEND_STRING PROPERTY vaskor_font_table
    "    {\"${face_FAMILY}\", FontStyleName::${face_STYLE}, \"${name}\", \"${face_SOURCE}\", \"${texts}\"},\n")
endfunction()

set(liberation /usr/share/fonts/truetype/liberation2)
# Only the styles the game draws: <b> everywhere, <i> nowhere in the language files (an italic is sheared).
vaskor_font_face(FAMILY "Liberation Sans" STYLE Regular SOURCE "${liberation}/LiberationSans-Regular.ttf")
vaskor_font_face(FAMILY "Liberation Sans" STYLE Bold SOURCE "${liberation}/LiberationSans-Bold.ttf")

get_property(VASKOR_FONT_FILES GLOBAL PROPERTY vaskor_font_outputs)
get_property(vaskor_font_table GLOBAL PROPERTY vaskor_font_table)
add_custom_target(vaskor_fonts ALL DEPENDS ${VASKOR_FONT_FILES})
configure_file("${CMAKE_SOURCE_DIR}/cmake/shipped_fonts.h.in" "${CMAKE_BINARY_DIR}/generated/shipped_fonts.h" @ONLY)
