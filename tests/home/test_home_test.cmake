# cmake -DSOURCE=<tests/home> -DSCRATCH=<a folder it may fill> -P tests/home/test_home_test.cmake
#
# The home's check on a home of its own: passes with only the tests' own folder, names what appeared elsewhere
# (hidden folders included, down to the file) and leaves the tests' own folder out; fresh empties it again.
cmake_minimum_required(VERSION 3.25)
set(home "${SCRATCH}/home")
set(failures)

function(run_step step)
  execute_process(COMMAND ${CMAKE_COMMAND} -DHOME=${home} -DSTEP=${step} -P ${SOURCE}/test_home.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(result "${result}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

run_step(fresh)
file(WRITE "${home}/tmp/vaskor-svc-AbCdEf/preferences.sqlite3" "left by a test")
run_step(check)
if(NOT result EQUAL 0)
  list(APPEND failures "a home with only the tests' own folder failed:\n${output}")
endif()

file(MAKE_DIRECTORY "${home}/.local/share/Tarvo/Vaskor")
file(WRITE "${home}/.config/vaskor.conf" "x")
run_step(check)
if(result EQUAL 0)
  list(APPEND failures "a data folder made under the home passed")
endif()
foreach(named ".local/share/Tarvo/Vaskor" ".config/vaskor.conf")
  string(FIND "${output}" "  ${named}" at)
  if(at EQUAL -1)
    list(APPEND failures "the check does not name ${named}:\n${output}")
  endif()
endforeach()
string(FIND "${output}" "vaskor-svc-AbCdEf" at)
if(NOT at EQUAL -1)
  list(APPEND failures "the check names what is in the tests' own folder:\n${output}")
endif()

run_step(fresh)
file(GLOB left LIST_DIRECTORIES true RELATIVE "${home}" "${home}/*")
if(NOT left STREQUAL "tmp")
  list(APPEND failures "fresh left more than an empty tmp/: ${left}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
