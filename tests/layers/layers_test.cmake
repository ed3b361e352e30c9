# cmake -DSOURCE=<source root> -P tests/layers/layers_test.cmake
#
# The layer checks on a small tree of their own (tests/layers/fixture): a wrong include is named with its file, line,
# folder and rule, relative includes count where they land, a table that runs in a circle is refused, and the link
# check names a link the table forbids and targets that link each other.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cmake/Layers.cmake)
set(fixture "${SOURCE}/tests/layers/fixture")

# Failures are gathered in a global property, so that helpers called from helpers can add to them.
function(fail text)
  set_property(GLOBAL APPEND_STRING PROPERTY layer_test_failures "\n${text}")
endfunction()

function(expect_contains what text expected)
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    fail("${what}: expected\n    ${expected}\n  in\n${text}")
  endif()
endfunction()

function(expect_lacks what text unexpected)
  string(FIND "${text}" "${unexpected}" at)
  if(NOT at EQUAL -1)
    fail("${what}: did not expect\n    ${unexpected}\n  in\n${text}")
  endif()
endfunction()

# expect_links(<what> <edges, space-separated> <expected faults>)
function(expect_links what edges expected)
  string(REPLACE " " ";" edges "${edges}")
  vaskor_link_faults("${edges}" faults)
  if(NOT faults STREQUAL expected)
    fail("${what}: expected\n    ${expected}\n  got\n    ${faults}")
  endif()
endfunction()

# [SECTION] the include check

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${fixture} -P ${SOURCE}/cmake/check_includes.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  fail("the include check passed a tree with wrong includes:\n${output}")
endif()
expect_contains("rules/ includes board/" "${output}"
  "rules/score.cpp:3: #include \"board/board.h\" is in board; rules may use only: engine/core (layers.txt:3)")
expect_contains("a relative include counts where it lands" "${output}"
  "engine/core/log.h:2: #include \"../../board/board.h\" is in board; engine/core may use only: nothing of the tree but itself (layers.txt:2)")
expect_contains("the count" "${output}" "2 include(s) against the layer table (5 files read)")
foreach(allowed "\"rules/score.h\"" "build_info.h" "\"engine/core/log.h\"" "\"log.h\"" "board/board.h:")
  expect_lacks("an allowed include" "${output}" "${allowed}")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${fixture} -DTABLE=${fixture}/circular_layers.txt
                        -P ${SOURCE}/cmake/check_includes.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  fail("a table that runs in a circle was taken")
endif()
expect_contains("a circular table" "${output}"
  "circular_layers.txt:1: rules uses board, which is not a folder listed above it")

# [SECTION] the link check

vaskor_read_layers("${fixture}/layers.txt")
expect_links("links down the table"
  "game_board@board>game_rules@rules game_rules@rules>engine_core@engine/core" "")
expect_links("a link up the table" "game_rules@rules>game_board@board"
  "game_rules (rules) links game_board (board): rules may use only: engine/core (layers.txt:3)")
expect_links("two targets of one folder that link each other" "keys@board>field@board field@board>keys@board"
  "targets link each other (in a circle): keys links field, field links keys")
expect_links("a target that only hangs on a circle, or under it, is not named"
  "spawner@board>keys@board keys@board>field@board field@board>keys@board field@board>game_rules@rules"
  "targets link each other (in a circle): keys links field, field links keys")

get_property(failures GLOBAL PROPERTY layer_test_failures)
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "the layer checks find what they should")
