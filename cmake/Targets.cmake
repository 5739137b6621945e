# Shared compile settings and the helpers that define one library per source folder.
add_library(nab_options INTERFACE)
target_compile_options(nab_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(NABTOPIA_WERROR)
  target_compile_options(nab_options INTERFACE -Werror)
endif()
if(NABTOPIA_SANITIZE)
  target_compile_options(nab_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(nab_options INTERFACE -fsanitize=address,undefined)
endif()

# nab_library(NAME [DEPS ...]): a static library from every .cpp in the current folder
# (subfolders are libraries of their own), or an interface library while it has none yet.
function(nab_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC nab_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE nab_options ${ARG_DEPS})
  endif()
endfunction()

# nab_tests(NAME DEPS ...): one Google Test program from every .cpp in the current folder.
function(nab_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(NABTOPIA_SANITIZE)
    # Discovery and every test run go through the wrapper that sets up leak checking.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/sanitizers/run.sh)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    NAB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    NAB_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    NAB_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "NAB_TEST=1")
endfunction()
