# Run after a test program links (cmake -P): lists its cases and writes the
# CTest entries that run them in batches, a batch of cases to one process.
# Every case runs as before; what a batch shares is the program's start and
# exit, which under the sanitizers cost more than most cases.
#
# Takes PROGRAM, NAME (the entries' prefix), OUTPUT (the file of entries),
# WORKING_DIRECTORY, CASES_A_PROCESS, SECONDS_A_CASE (a guess of a case's
# time in this program, which orders the first run), TIMEOUT (a batch's),
# CASE_TIMEOUT (an entry's when the cases run one to a process),
# ENVIRONMENT (;-list) and, when set, LAUNCHER (a script each entry's program
# runs under: tests/sanitizer-batch.sh).
#
# With BRELLOX_EACH_CASE set in the environment when ctest runs, the same
# file registers one entry a case instead, to run and time a case alone.

cmake_minimum_required(VERSION 3.20)

foreach(variable IN ITEMS PROGRAM NAME OUTPUT WORKING_DIRECTORY CASES_A_PROCESS SECONDS_A_CASE TIMEOUT CASE_TIMEOUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "BrelloxTestBatches.cmake needs ${variable}")
  endif()
endforeach()

foreach(assignment IN LISTS ENVIRONMENT)
  string(REGEX MATCH "^([^=]+)=(.*)$" matched "${assignment}")
  set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
endforeach()
execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT 120
  RESULT_VARIABLE status
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}\n${errors}")
endif()

# The listing names a suite on a line of its own ("Suite.", perhaps with a
# "# TypeParam" remark) and its cases below it, indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(cases "")
set(disabled "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^ +(.+)$")
    if(suite STREQUAL "")
      continue()
    endif()
    set(case "${suite}.${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_" OR CMAKE_MATCH_1 MATCHES "^DISABLED_")
      list(APPEND disabled "${case}")
    else()
      list(APPEND cases "${case}")
    endif()
  elseif(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(command "[==[${PROGRAM}]==]")
if(DEFINED LAUNCHER AND NOT LAUNCHER STREQUAL "")
  set(command "bash [==[${LAUNCHER}]==] [==[${PROGRAM}]==]")
endif()

# The program's name as a label picks its cases either way (`ctest -L screens`).
set(properties "WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] ENVIRONMENT [==[${ENVIRONMENT}]==] LABELS ${NAME}")
set(text "# Written by cmake/BrelloxTestBatches.cmake from ${PROGRAM} --gtest_list_tests\n")
string(APPEND text "if(DEFINED ENV{BRELLOX_EACH_CASE})\n")
foreach(case IN LISTS cases)
  string(APPEND text "  add_test([==[${case}]==] ${command} [==[--gtest_filter=${case}]==])\n")
  string(APPEND text "  set_tests_properties([==[${case}]==] PROPERTIES ${properties} TIMEOUT ${CASE_TIMEOUT})\n")
endforeach()
string(APPEND text "else()\n")

# Batches of consecutive cases, so that a batch holds one suite or a few
# and its name says which.
list(LENGTH cases count)
math(EXPR batches "(${count} + ${CASES_A_PROCESS} - 1) / ${CASES_A_PROCESS}")
# Even batches: 21 cases at 10 a process run as 7 + 7 + 7, not 10 + 10 + 1.
set(index 0)
set(batch 0)
while(batch LESS batches)
  math(EXPR end "(${batch} + 1) * ${count} / ${batches}")
  set(filter "")
  set(suites "")
  set(size 0)
  while(index LESS end)
    list(GET cases ${index} case)
    string(REGEX REPLACE "\\.[^.]*$" "" case_suite "${case}")
    list(APPEND filter "${case}")
    if(NOT case_suite IN_LIST suites)
      list(APPEND suites "${case_suite}")
    endif()
    math(EXPR index "${index} + 1")
    math(EXPR size "${size} + 1")
  endwhile()
  math(EXPR number "${batch} + 1")
  string(LENGTH "${batches}" width)
  string(LENGTH "${number}" digits)
  while(digits LESS width)
    string(PREPEND number "0")
    math(EXPR digits "${digits} + 1")
  endwhile()
  list(JOIN suites "," suite_names)
  list(JOIN filter ":" filter)
  set(entry "${NAME}.${number}:${suite_names}")
  math(EXPR cost "${size} * ${SECONDS_A_CASE}")
  string(APPEND text "  add_test([==[${entry}]==] ${command} [==[--gtest_filter=${filter}]==])\n")
  string(APPEND text "  set_tests_properties([==[${entry}]==] PROPERTIES ${properties} TIMEOUT ${TIMEOUT} COST ${cost})\n")
  math(EXPR batch "${batch} + 1")
endwhile()
string(APPEND text "endif()\n")

# A disabled case is listed, as ctest lists it, and not run.
foreach(case IN LISTS disabled)
  string(APPEND text "add_test([==[${case}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${case}]==] --gtest_also_run_disabled_tests)\n")
  string(APPEND text "set_tests_properties([==[${case}]==] PROPERTIES DISABLED TRUE)\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
