# Run by ctest (see QuiltTestSuites.cmake): lists a GoogleTest program's suites and adds one test per suite.
# Set before: quilt_suites_program, _name (prefix of the tests' names), _launcher, _suites (pattern of suite
# names), _environment, _working_directory.
if(NOT EXISTS "${quilt_suites_program}")
  message(FATAL_ERROR "${quilt_suites_program} is not built")
endif()

execute_process(
  COMMAND "${quilt_suites_launcher}" "${quilt_suites_program}" --gtest_list_tests
          "--gtest_filter=${quilt_suites_suites}.*"
  WORKING_DIRECTORY "${quilt_suites_working_directory}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result
  TIMEOUT 60)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "listing the cases of ${quilt_suites_program} failed (${listing_result}):\n"
                      "${listing}${listing_errors}")
endif()

# Suites are the lines that start without a blank and end with a dot, before an optional "# TypeParam"
# comment ("Suite.", "Instance/Suite.", "Suite/0."); their cases follow, indented.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${quilt_suites_program} lists no suite named ${quilt_suites_suites}")
endif()

foreach(suite IN LISTS suites)
  set(name "${quilt_suites_name}${suite}")
  add_test("${name}" "${quilt_suites_launcher}" "${quilt_suites_program}" "--gtest_filter=${suite}.*")
  # A suite whose every case skipped itself (a tall-screen suite on the small screen) is reported skipped:
  # the launcher exits 77 then, and only when nothing failed. A suite that hangs fails after 15 minutes
  # (the longest takes about 5 on two busy processors) instead of holding the whole run.
  set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${quilt_suites_working_directory}"
                                            SKIP_RETURN_CODE 77 TIMEOUT 900)
  if(NOT quilt_suites_environment STREQUAL "")
    set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${quilt_suites_environment}")
  endif()
endforeach()
