# Shared compile settings and helpers for every Velbo target.

add_library(velbo_options INTERFACE)
target_compile_options(velbo_options INTERFACE -Wall -Wextra -Wpedantic)
target_include_directories(velbo_options INTERFACE ${PROJECT_SOURCE_DIR})
if(VELBO_SANITIZE)
  target_compile_options(velbo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(velbo_options INTERFACE -fsanitize=address,undefined)
endif()

# velbo_library(NAME SOURCES ... DEPS ...)
# A static library for one subsystem folder, includes rooted at the project.
function(velbo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC velbo_options ${ARG_DEPS})
endfunction()

# velbo_tests(NAME SOURCES ... DEPS ...)
# One GoogleTest executable registered with CTest, run from the project root.
function(velbo_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velbo_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Parameterised tests are named by their name generators; the raw bytes of a parameter are no name.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  # The environment goes on after discovery: a list given through gtest_discover_tests' PROPERTIES
  # reaches the tests as its first item only.
  set(_env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
  file(WRITE ${_env_file} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"VELBO_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets;VELBO_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_env_file})
endfunction()

include(GoogleTest)
