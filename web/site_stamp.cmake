# Stamps a built site with its version, as the last step of the browser build (and of a test that makes a second
# build from a first):
#   cmake -DSITE=build/web/site -DSOURCE=web [-DCOMPRESS=ON] -P web/site_stamp.cmake
# The game's three files (vaskor.js, .wasm, .data, as linked) are copied to names carrying their content's hash,
# which never change and may be cached for good; index.html is written from web/index.html to load those names;
# service-worker.js is written from web/service-worker.js with the build's version and the SHA-256 of every file
# of the set, so that the worker keeps one build whole and checks each file it stores against it. Each text and
# game file then gets its gzip and brotli forms beside it (scripts/web-serve.py sends them by Content-Encoding).
if(NOT SITE OR NOT SOURCE)
  message(FATAL_ERROR "usage: cmake -DSITE=site -DSOURCE=web -P site_stamp.cmake")
endif()
if(NOT DEFINED COMPRESS)
  set(COMPRESS ON)
endif()

# The game's files under their content's names; copies of an earlier build are removed.
set(game_names)
foreach(ext js wasm data)
  file(SHA256 "${SITE}/vaskor.${ext}" hash)
  string(SUBSTRING "${hash}" 0 16 hash)
  set(name "vaskor.${hash}.${ext}")
  file(GLOB stale "${SITE}/vaskor.*.${ext}" "${SITE}/vaskor.*.${ext}.gz" "${SITE}/vaskor.*.${ext}.br")
  foreach(old IN LISTS stale)
    get_filename_component(old_name "${old}" NAME)
    if(old_name MATCHES "^vaskor\\.[0-9a-f]+\\.${ext}" AND NOT old_name MATCHES "^${name}")
      file(REMOVE "${old}")
    endif()
  endforeach()
  if(NOT EXISTS "${SITE}/${name}")
    file(COPY_FILE "${SITE}/vaskor.${ext}" "${SITE}/${name}")
  endif()
  string(TOUPPER "${ext}" key)
  set(VASKOR_${key} "${name}")
  list(APPEND game_names "${name}")
endforeach()

# The set the worker keeps, index.html last (it names the build, so its hash comes after the others').
set(files page-texts.js page.js manifest.webmanifest icons/icon.svg icons/icon-180.png icons/icon-192.png
  icons/icon-512.png icons/icon-maskable-512.png ${game_names})
set(listing "")
foreach(name IN LISTS files)
  file(SHA256 "${SITE}/${name}" hash)
  set(hash_${name} "${hash}")
  string(APPEND listing "${name}=${hash};")
endforeach()
file(SHA256 "${SOURCE}/index.html" page_template)
string(SHA256 VASKOR_BUILD "${listing}${page_template}")
string(SUBSTRING "${VASKOR_BUILD}" 0 16 VASKOR_BUILD)
configure_file("${SOURCE}/index.html" "${SITE}/index.html" @ONLY)
list(APPEND files index.html)
file(SHA256 "${SITE}/index.html" hash_index.html)

set(entries "")
foreach(name IN LISTS files)
  list(APPEND entries "  ['${name}', '${hash_${name}}'],")
endforeach()
list(JOIN entries "\n" VASKOR_FILES)
configure_file("${SOURCE}/service-worker.js" "${SITE}/service-worker.js" @ONLY)

if(COMPRESS)
  find_program(GZIP gzip REQUIRED)
  find_program(BROTLI brotli REQUIRED)
  foreach(name IN LISTS files ITEMS service-worker.js)
    if(name MATCHES "\\.png$")
      continue()  # compressed already
    endif()
    set(path "${SITE}/${name}")
    if(name MATCHES "^vaskor\\.[0-9a-f]+\\." AND EXISTS "${path}.gz" AND EXISTS "${path}.br")
      continue()  # a content-named file's forms are made once
    endif()
    execute_process(COMMAND ${GZIP} -9 -n -k -f "${path}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f "${path}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
