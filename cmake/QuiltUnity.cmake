# Unity builds: with QUILT_UNITY on, each library and program compiles its sources in batches of
# QUILT_UNITY_BATCH files, one compiler run per batch. A cold build of the sanitizer configuration then
# takes less than half the processor time (a batch of 16 test files: a quarter): most of a file's compile
# time goes into parsing the headers it shares with its neighbours (the test programs' GoogleTest and view
# headers above all) and into instrumenting the same inline functions again in every file.
#
# A file joins a batch only if its file-local names (anonymous namespaces, statics, macros) do not clash
# with those of the files beside it: cmake/unity_exceptions.txt lists the files that are compiled on their
# own instead. A clash shows as a redefinition error in the unity build only; the remedy is a file-local
# name that says what it is, or a line in that list.
include_guard(GLOBAL)
include(QuiltHelpers)

option(QUILT_UNITY "Compile sources in batches (unity build)" OFF)
set(QUILT_UNITY_BATCH 16 CACHE STRING "Source files per unity batch")

if(QUILT_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${QUILT_UNITY_BATCH})
  # A class defined in one file of a batch that holds a file-local type of that file is reported as if the
  # type came from another file; in a unity build that is every such class, and never a fault.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

# Marks the listed files as compiled on their own in every target that has them. Runs once all targets
# exist (deferred to the end of the top directory).
function(quilt_apply_unity_exceptions)
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                         "${CMAKE_SOURCE_DIR}/cmake/unity_exceptions.txt")
  file(STRINGS "${CMAKE_SOURCE_DIR}/cmake/unity_exceptions.txt" lines REGEX "^[^#]")
  set(exceptions)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line)
      list(APPEND exceptions "${CMAKE_SOURCE_DIR}/${line}")
    endif()
  endforeach()
  quilt_project_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(directory ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${directory}/${source}")
      endif()
      if(source IN_LIST exceptions)
        set_source_files_properties("${source}" DIRECTORY "${directory}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

if(QUILT_UNITY)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL quilt_apply_unity_exceptions)
endif()
