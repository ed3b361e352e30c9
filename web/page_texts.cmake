# Writes the page's own texts (web/page.js shows them before the game, and so before its language files, is
# running) from the language files, so that they are translated in one place with every other text:
#   cmake -DLOCALIZATION=resources/localization "-DLANGUAGES=en;de;…" -DOUTPUT=site/page-texts.js -P web/page_texts.cmake
# Every language file must carry every key below; a missing one fails the build.
set(keys txtWebOpenElsewhere txtWebPlayingElsewhere txtWebPlayHere txtWebUpdated)

# A text as a JSON string: the XML's character references undone, then quotes, backslashes and line breaks escaped.
function(json_string text out)
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(table "")
foreach(language IN LISTS LANGUAGES)
  set(file "${LOCALIZATION}/text_${language}.xml")
  file(READ "${file}" xml)
  set(entries "")
  foreach(key IN LISTS keys)
    if(NOT xml MATCHES "<text key=\"${key}\">([^<]*)</text>")
      message(FATAL_ERROR "${file} has no text for ${key}")
    endif()
    json_string("${CMAKE_MATCH_1}" text)
    list(APPEND entries "\"${key}\": ${text}")
  endforeach()
  list(JOIN entries ", " entries)
  string(APPEND table "  \"${language}\": {${entries}},\n")
endforeach()

file(WRITE "${OUTPUT}"
  "// Made by the build (web/page_texts.cmake) from resources/localization/text_*.xml: the texts of the page itself.\n"
  "self.vaskorPageTexts = {\n${table}};\n")
