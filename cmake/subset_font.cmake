# cmake -DHB_SUBSET=<hb-subset> -DSOURCE=<font> -DOUTPUT=<font> -DTEXTS=<file|file|...> -P subset_font.cmake
# Writes OUTPUT: SOURCE cut down to printable ASCII and every character of the TEXTS files.
# Glyph ids are kept (--retain-gids) so that the 'kern' table, which hb-subset cannot cut down but FreeType's
# kerning reads, is carried through unchanged and still right; the unused slots are empty and cost little once
# compressed. Hinting is dropped: the game asks FreeType for light (auto-)hinting, which does not read it.
foreach(variable HB_SUBSET SOURCE OUTPUT TEXTS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "subset_font.cmake: ${variable} is not set")
  endif()
endforeach()
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")

set(codes)
foreach(code RANGE 32 126)
  list(APPEND codes ${code})
endforeach()
string(ASCII ${codes} characters)
string(REPLACE "|" ";" texts "${TEXTS}")
foreach(text IN LISTS texts)
  file(READ "${text}" content)
  string(APPEND characters "${content}")
endforeach()
set(characters_file "${OUTPUT}.characters.txt")
file(WRITE "${characters_file}" "${characters}")

execute_process(
  COMMAND "${HB_SUBSET}" "--font-file=${SOURCE}" "--text-file=${characters_file}" "--output-file=${OUTPUT}.part"
          --no-hinting --retain-gids --passthrough-tables --drop-tables-=kern
  RESULT_VARIABLE result ERROR_VARIABLE errors)
file(REMOVE "${characters_file}")
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "hb-subset could not subset ${SOURCE}: ${errors}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
