# quilt_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [PKG ...])
#   One static library per folder; headers are included as "<folder>/<file>.h" from the repository root.
#   PKG names pkg-config modules linked privately (imported targets PkgConfig::<module>).
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
include(QuiltTestSuites)

# quilt_project_targets(out_var)
#   Every target the project's directories define, the top directory's first.
function(quilt_project_targets out_var)
  set(result "")
  set(directories "${CMAKE_SOURCE_DIR}")
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND result ${targets})
  endwhile()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

function(quilt_pkg module)
  if(NOT TARGET PkgConfig::${module})
    pkg_check_modules(${module} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  endif()
endfunction()

function(quilt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;PKG;PUBLIC_PKG" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  foreach(module IN LISTS ARG_PKG)
    quilt_pkg(${module})
    target_link_libraries(${name} PRIVATE PkgConfig::${module})
  endforeach()
  foreach(module IN LISTS ARG_PUBLIC_PKG)
    quilt_pkg(${module})
    target_link_libraries(${name} PUBLIC PkgConfig::${module})
  endforeach()
endfunction()

# quilt_folder_library(name [EXCLUDE file ...] [PUBLIC_LIBS ...] [other quilt_library arguments])
#   The library of the calling folder, from every .cpp below it but the EXCLUDEd ones (relative paths).
#   While the folder has no sources yet it is an INTERFACE library linking PUBLIC_LIBS, so that the
#   libraries above can already link it.
function(quilt_folder_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  if(sources)
    quilt_library(${name} SOURCES ${sources} PUBLIC_LIBS ${ARG_PUBLIC_LIBS} ${ARG_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# ctest runs the test programs (listing their suites, then each suite) through a launcher that sets the address
# sanitizer option they need on this system (see tests/run_test_program.sh).
set(QUILT_TEST_LAUNCHER "${CMAKE_SOURCE_DIR}/tests/run_test_program.sh")

# quilt_test(name SOURCES ... LIBS ...)
#   One GoogleTest executable; its suites are listed when ctest runs, not at build time, and each suite is one
#   ctest test (see QuiltTestSuites.cmake).
function(quilt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QUILT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUILT_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QUILT_BUNDLE_DIR="${QUILT_BUNDLE_DIR}")
  # A debug build compiles the test programs' own sources for a quick build (GCC: 17-43 % less time than -O1
  # with the sanitizers, measured on three test files); they drive the code under test, whose libraries keep
  # the build's optimisation.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-Og>)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${QUILT_TEST_LAUNCHER}")
  quilt_add_test_suites(${name} ENVIRONMENT "QUILT_BUNDLE_DIR=${QUILT_BUNDLE_DIR}")
endfunction()
