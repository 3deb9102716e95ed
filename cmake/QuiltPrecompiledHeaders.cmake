# Precompiled headers. Every test file includes GoogleTest and much the same standard headers, and every
# library file much the same standard headers. In the sanitizer configuration (GCC) those headers alone took
# about 4.5 s of processor time to compile for each test batch and 2.2 s for each library batch, again in
# every batch and in every file compiled on its own; read from a precompiled header, 3 s and 1.3 s (most of
# it reading the header in). With QUILT_PCH on they are parsed once for the test programs (by the
# test_headers target) and once for the libraries (library_headers), and every test program and library
# reuses that precompiled header (REUSE_FROM). The compiler accepts a precompiled header only under the
# options it was made with (CMake adds -Winvalid-pch, an error here): each header target is made with the
# options of the targets that use it.
#
# Only the standard headers go into the libraries' header: the platform headers (glib, cairo, pango) belong
# to the libraries that link those packages, and a header of its own per library costs about as much to make
# as it saves.
#
# ccache caches the compiles that use the header (and the header itself) with the sloppiness the compiler's
# precompiled headers need (set with the launcher in the top CMakeLists.txt); GCC also writes the header's
# name into its preprocessed output (-fpch-preprocess), which is what ccache hashes when it cannot take the
# direct route.
include_guard(GLOBAL)

option(QUILT_PCH "Precompile the headers the test programs and the libraries share" ON)

# quilt_precompiled_header_target(name header ...)
#   A target that only makes the precompiled header of the given headers, for other targets to reuse.
function(quilt_precompiled_header_target name)
  set(source "${CMAKE_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// The precompiled header ${name} is made with this target.\n")
  add_library(${name} OBJECT "${source}")
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# Applies the test programs' own compile settings to `target` (quilt_test and test_headers alike, so that
# the precompiled header is made under the options it is used with).
function(quilt_test_compile_settings target)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    QUILT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUILT_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QUILT_BUNDLE_DIR="${QUILT_BUNDLE_DIR}")
  # A debug build compiles the test programs' own sources for a quick build (GCC: 17-43 % less time than -O1
  # with the sanitizers, measured on three test files); they drive the code under test, whose libraries keep
  # the build's optimisation.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-Og>)
  # Threads on for every test program (most have them from their libraries already): the precompiled header
  # is made with them, and GCC turns it down for a compile whose thread setting differs (_REENTRANT).
  target_compile_options(${target} PRIVATE -pthread)
endfunction()

# quilt_test_precompiled_headers(target)
#   Has the test program `target` use the test programs' shared precompiled header (when QUILT_PCH is on).
function(quilt_test_precompiled_headers target)
  if(NOT QUILT_PCH)
    return()
  endif()
  if(NOT TARGET test_headers)
    # The headers most test files include (counted over tests/), GoogleTest's above all.
    quilt_precompiled_header_target(test_headers
      <gtest/gtest.h>
      <algorithm>
      <chrono>
      <cmath>
      <cstdint>
      <cstdlib>
      <filesystem>
      <fstream>
      <functional>
      <memory>
      <optional>
      <set>
      <string>
      <thread>
      <vector>)
    quilt_test_compile_settings(test_headers)
  endif()
  target_precompile_headers(${target} REUSE_FROM test_headers)
endfunction()

# quilt_library_precompiled_headers(target)
#   Has the library `target` use the libraries' shared precompiled header (when QUILT_PCH is on).
function(quilt_library_precompiled_headers target)
  if(NOT QUILT_PCH)
    return()
  endif()
  if(NOT TARGET library_headers)
    # The standard headers most library files include (counted over the library folders).
    quilt_precompiled_header_target(library_headers
      <algorithm>
      <array>
      <cmath>
      <cstdint>
      <cstring>
      <functional>
      <map>
      <memory>
      <mutex>
      <optional>
      <span>
      <string>
      <string_view>
      <utility>
      <vector>
      <tl/expected.hpp>)
    target_compile_options(library_headers PRIVATE -pthread)
  endif()
  # Threads as in library_headers (most libraries have them from glib already).
  target_compile_options(${target} PRIVATE -pthread)
  target_precompile_headers(${target} REUSE_FROM library_headers)
endfunction()

if(QUILT_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()
