# Shared build rules: warnings, sanitizers and the helpers every folder uses.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
if(CLIENT_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(CLIENT_BUILD_BENCH)
  find_package(benchmark QUIET)
endif()

# Project code builds with every warning as an error; generated and third-party code does not use this target.
add_library(client_warnings INTERFACE)
target_compile_options(client_warnings INTERFACE -Wall -Wextra -Werror)

# Fuzzing: every library gets libFuzzer's coverage instrumentation and the sanitizers; the fuzz targets link
# libFuzzer's driver (fuzz/CMakeLists.txt).
if(CLIENT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CLIENT_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Without UBSan's function-type check: clang 14 cannot assemble its prologue data in coroutines that also carry
  # the coverage instrumentation ("Cannot represent a difference across sections").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CLIENT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# client_add_all_folders(root...): adds every folder below the roots that has a CMakeLists.txt.
function(client_add_all_folders)
  foreach(root IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${root})
      continue()
    endif()
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
    list(SORT lists)
    foreach(file IN LISTS lists)
      get_filename_component(dir ${file} DIRECTORY)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
    endforeach()
  endforeach()
endfunction()

# client_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose includes are rooted at the repository root ("platform/core/Exception.h").
function(client_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE client_warnings ${A_PRIVATE_LIBS})
endfunction()

# client_shared_area(): declares the calling folder, a top folder of app/, a feature used by several scenes (the
# ads, the news, the account dialogs): scene areas may include its headers, and it includes no other area. The
# layer check of the test suite (tests/app/AppLayers.cmake) reads the list.
function(client_shared_area)
  file(RELATIVE_PATH area ${PROJECT_SOURCE_DIR}/app ${CMAKE_CURRENT_SOURCE_DIR})
  if(area MATCHES "/" OR area MATCHES "^\\.")
    message(FATAL_ERROR "client_shared_area() belongs in a top folder of app/, not in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set_property(GLOBAL APPEND PROPERTY CLIENT_SHARED_AREAS ${area})
endfunction()

# client_executable(name SOURCES ... [LIBS ...])
function(client_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE client_warnings ${A_LIBS})
endfunction()

# client_test(name SOURCES ... [LIBS ...]): a GoogleTest executable registered with CTest.
# Tests run with the repository root as working directory; CLIENT_SOURCE_DIR and CLIENT_BINARY_DIR are compiled in.
function(client_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE client_warnings ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CLIENT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" CLIENT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300)
endfunction()

# client_bench(name SOURCES ... [LIBS ...]): a Google Benchmark executable (not run by the test suite).
function(client_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE client_warnings ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
