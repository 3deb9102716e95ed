# quilt_add_test_suites(target [SUITES pattern] [PREFIX prefix] [ENVIRONMENT var=value])
#   One ctest test per test suite of a GoogleTest program: <prefix><program>.<suite>, which runs the suite's
#   cases in one process. The suites are listed when ctest runs, so the program is only run once built.
#   SUITES (a --gtest_filter pattern over suite names, default every suite) keeps the suites it matches.
#
#   A process per suite rather than per case: a sanitizer build of a test program takes about 0.3 s to start
#   and end (mapping its globals' shadow, relocating, the leak check), which over some 1,700 cases came to 9-10
#   minutes of processor time a run. The cases of a suite share a fixture class and have always
#   been run together when a program is run by hand. A failing case is named in the suite's output.
include_guard(GLOBAL)

set(QUILT_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/test_suites_at_ctest.cmake")

function(quilt_add_test_suites target)
  cmake_parse_arguments(ARG "" "SUITES;PREFIX;ENVIRONMENT" "" ${ARGN})
  if(NOT ARG_SUITES)
    set(ARG_SUITES "*")
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_${ARG_PREFIX}suites.cmake")
  # Bracket arguments keep paths and patterns as they are; the program's path is known at generation time.
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(quilt_suites_program [==[$<TARGET_FILE:${target}>]==])
set(quilt_suites_name [==[${ARG_PREFIX}${target}.]==])
set(quilt_suites_launcher [==[${QUILT_TEST_LAUNCHER}]==])
set(quilt_suites_suites [==[${ARG_SUITES}]==])
set(quilt_suites_environment [==[${ARG_ENVIRONMENT}]==])
set(quilt_suites_working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${QUILT_TEST_SUITES_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
