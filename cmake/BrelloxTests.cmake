include(GoogleTest)

# brellox_test_folder(NAME LIBS lib... [CASES_A_PROCESS n] [SECONDS_A_CASE s])
# Builds every *.cpp of the calling tests/ folder into one test program and
# registers its cases with CTest. Tests run headless in the runtime data tree.
#
# The everyday tree registers each case as an entry of its own (`ctest -R`
# picks one). The sanitizer tree runs a program's cases in batches of
# CASES_A_PROCESS to a process (cmake/BrelloxTestBatches.cmake): a program
# started under the sanitizers spends a third of a second registering,
# mapping and leak-scanning its static data before and after any case, more
# than most cases take. SECONDS_A_CASE, a rough time of one case there,
# orders the first run, longest batches first, until CTest has timed them.
# Each batch runs under tests/sanitizer-batch.sh, which runs it once more
# when only the leak checker's own tracer crashed at its exit.
function(brellox_test_folder name)
  cmake_parse_arguments(ARG "" "CASES_A_PROCESS;SECONDS_A_CASE" "LIBS" ${ARGN})
  if(NOT ARG_CASES_A_PROCESS)
    set(ARG_CASES_A_PROCESS 25)
  endif()
  if(NOT ARG_SECONDS_A_CASE)
    set(ARG_SECONDS_A_CASE 1)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} test_paths GTest::gtest GTest::gmock GTest::gtest_main)
  # The tests find the build tree and the checkout when they run
  # (tests/TestPaths.h): no source names them, so a moved checkout compiles
  # no test again.
  target_compile_options(test_${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/TestPaths.h)
  set(environment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;EGL_PLATFORM=surfaceless")
  if(NOT BRELLOX_SANITIZE)
    gtest_discover_tests(test_${name}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      # Discovery keeps only the first variable of this list; `make test` runs
      # ctest with all three set, and the tests inherit them from it.
      PROPERTIES ENVIRONMENT "${environment}"
      DISCOVERY_TIMEOUT 60)
    return()
  endif()
  set(entries ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_batches.cmake)
  string(REPLACE ";" "$<SEMICOLON>" environment_argument "${environment}")
  add_custom_command(TARGET test_${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:test_${name}> -D NAME=${name} -D OUTPUT=${entries}
            -D WORKING_DIRECTORY=${CMAKE_BINARY_DIR} -D CASES_A_PROCESS=${ARG_CASES_A_PROCESS}
            -D SECONDS_A_CASE=${ARG_SECONDS_A_CASE} -D TIMEOUT=${BRELLOX_BATCH_TIMEOUT}
            -D CASE_TIMEOUT=${BRELLOX_CASE_TIMEOUT} "-DENVIRONMENT=${environment_argument}"
            -D LAUNCHER=${CMAKE_SOURCE_DIR}/tests/sanitizer-batch.sh
            -P ${CMAKE_SOURCE_DIR}/cmake/BrelloxTestBatches.cmake
    BYPRODUCTS ${entries}
    VERBATIM)
  # The entries follow the script that writes them.
  set_property(TARGET test_${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/BrelloxTestBatches.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS [==[${entries}]==])\n"
    "  include([==[${entries}]==])\n"
    "else()\n"
    "  add_test(test_${name}_NOT_BUILT test_${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# A case alone and a batch of cases, on a loaded two-core machine with room:
# the longest case (a save killed at every moment) takes some 4 minutes there.
set(BRELLOX_CASE_TIMEOUT 900)
set(BRELLOX_BATCH_TIMEOUT 1200)
