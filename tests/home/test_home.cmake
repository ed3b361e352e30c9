# cmake -DHOME=<the tests' home> -DSTEP=fresh|check -P tests/home/test_home.cmake
#
# fresh: empties the home and makes its tmp/ (the tests' TMPDIR), the one folder the tests may leave things in.
# check: fails, naming each one, if anything but tmp/ is in the home: a test reached for a home folder (the data
# folder SDL makes under ~/.local/share, a configuration, a cache) instead of the folders it was given.
cmake_minimum_required(VERSION 3.25)
if(NOT HOME OR NOT STEP)
  message(FATAL_ERROR "usage: cmake -DHOME=<folder> -DSTEP=fresh|check -P test_home.cmake")
endif()
set(own_folder tmp)

if(STEP STREQUAL "fresh")
  file(REMOVE_RECURSE "${HOME}")
  file(MAKE_DIRECTORY "${HOME}/${own_folder}")
  return()
endif()
if(NOT STEP STREQUAL "check")
  message(FATAL_ERROR "STEP must be fresh or check, not ${STEP}")
endif()

if(NOT IS_DIRECTORY "${HOME}/${own_folder}")
  message(FATAL_ERROR "${HOME}/${own_folder} is gone: a test removed the tests' own folder")
endif()
# Hidden entries (.local, .config) are what to look for: the glob lists them too.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${HOME}" "${HOME}/*")
set(appeared)
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL own_folder AND NOT entry MATCHES "^${own_folder}/")
    list(APPEND appeared "${entry}")
  endif()
endforeach()
if(appeared)
  list(SORT appeared)
  list(JOIN appeared "\n  " named)
  message(FATAL_ERROR "The tests' home ${HOME} holds what no test was given; a test used a home folder of its "
                      "own (HOME, XDG_DATA_HOME) instead of the folder it was set up with:\n  ${named}")
endif()
