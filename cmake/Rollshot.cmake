# Shared build settings and helpers for every target of the project.

add_library(rollshot_warnings INTERFACE)
target_compile_options(rollshot_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

if(ROLLSHOT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every direct subdirectory of the current folder that has a CMakeLists.txt, in name order,
# so that each folder owns its own targets and nothing central needs editing to add one.
# ROLLSHOT_SKIP_DIRS (folders relative to the top, e.g. "tests/physics") leaves some out, for
# building one area while another is half-written.
set(ROLLSHOT_SKIP_DIRS "" CACHE STRING "Folders to leave out of the build")
function(rollshot_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(child IN LISTS children)
    if("${here}/${child}" IN_LIST ROLLSHOT_SKIP_DIRS)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# rollshot_library(NAME SOURCES... [DEPS targets...]) — a static library rooted at the project's
# top so that headers are included as "engine/core/Log.h" or "src/data/SaveManager.h".
function(rollshot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE rollshot_warnings)
endfunction()

# rollshot_test(NAME SOURCES... [DEPS targets...]) — one GoogleTest executable registered with CTest.
function(rollshot_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} rollshot_test_support GTest::gtest GTest::gmock
                                        rollshot_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ROLLSHOT_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()
