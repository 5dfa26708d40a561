# Shared build settings and helpers for every target of the project.

add_library(rollshot_warnings INTERFACE)
target_compile_options(rollshot_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

# GCC's undefined-behaviour set leaves out float-to-integer overflow; ask for it by name.
if(ROLLSHOT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
if(ROLLSHOT_SANITIZE_THREAD)
  if(ROLLSHOT_SANITIZE)
    message(FATAL_ERROR "the thread sanitizer cannot be combined with the address sanitizer")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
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

# rollshot_test(NAME SOURCES... [DEPS targets...] [LABELS labels...]) — one GoogleTest
# executable registered with CTest. The tests find the content through the source path built into
# them (tests/support/Content.h), not through the folder they run in. LABELS tag every test of the
# executable (`threads`: it runs threads of its own, so CI runs it under the thread sanitizer).
function(rollshot_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} rollshot_test_support GTest::gtest GTest::gmock
                                        rollshot_warnings)
  if(ARG_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
