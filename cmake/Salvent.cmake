# The functions with which each folder declares what it builds.
#
# A target is named after its folder (ui/controls is ui_controls) and takes every source below it. Arguments:
#   NAME     another name for the target
#   PCH      the precompiled header: std, core (QtCore) or widgets
#   DEPENDS  the libraries it links; it may include only from these and from what they depend on
#   EXCLUDE  sub-folders or files that belong to another target

include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)

# What every test is run with. Under the thread sanitizer that includes its suppressions, which leave out what Qt and
# the system's libraries, not built for it, do themselves.
set(SALVENT_TEST_PROPERTIES TIMEOUT 300)
if(SALVENT_SANITIZERS MATCHES "thread")
  list(APPEND SALVENT_TEST_PROPERTIES ENVIRONMENT_MODIFICATION
    "TSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/tests/support/ThreadSanitizer.supp")
endif()

# A static library. QT turns on moc for it.
function(salvent_layer)
  cmake_parse_arguments(arg "QT" "NAME;PCH" "DEPENDS;EXCLUDE" ${ARGN})
  _salvent_prepare()
  add_library(${name} STATIC ${sources})
  _salvent_configure()
  _salvent_check_includes()
endfunction()

# A shared library in the program folder, or in its sub-folder FOLDER. It exports only what the linker script EXPORTS
# lists. TEST_ONLY keeps it out of the installed folder.
function(salvent_shared_library)
  cmake_parse_arguments(arg "TEST_ONLY" "NAME;PCH;FILE;FOLDER;EXPORTS" "DEPENDS;EXCLUDE" ${ARGN})
  _salvent_prepare()
  add_library(${name} SHARED ${sources})
  _salvent_configure()
  _salvent_check_includes()
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${arg_FILE} LIBRARY_OUTPUT_DIRECTORY ${SALVENT_PROGRAM_FOLDER}/${arg_FOLDER})
  if(arg_EXPORTS)
    target_link_options(${name} PRIVATE LINKER:--version-script=${CMAKE_CURRENT_SOURCE_DIR}/${arg_EXPORTS})
    set_property(TARGET ${name} PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${arg_EXPORTS})
  endif()
  if(NOT arg_TEST_ONLY)
    install(TARGETS ${name} DESTINATION ./${arg_FOLDER})
  endif()
endfunction()

# The tests of the program NAME that FILTER names run once more, as PREFIX.Suite.Test, with every window drawn at
# SCALE: at twice the size, or at 125%, where the platform rounds each window's inside and margins to pixels apart.
function(_salvent_scaled_tests name prefix filter scale)
  if(filter)
    gtest_discover_tests(${name} TEST_PREFIX ${prefix} TEST_FILTER ${filter} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      NO_PRETTY_VALUES PROPERTIES ${SALVENT_TEST_PROPERTIES} ENVIRONMENT QT_SCALE_FACTOR=${scale})
  endif()
endfunction()

# The tests of one layer: tests/store builds store_tests. Its sub-folder "support", if any, becomes store_test_support,
# which the tests of higher layers may link. RUNS names the targets that the tests load or start. QT turns on moc.
# AT_DOUBLE_SCALE is a filter of tests to run a second time at a scale of 200%, and AT_FRACTIONAL_SCALE one of tests to
# run again at 125%, where a unit is no whole number of pixels.
function(salvent_tests)
  cmake_parse_arguments(test "QT" "PCH;AT_DOUBLE_SCALE;AT_FRACTIONAL_SCALE" "DEPENDS;EXCLUDE;RUNS" ${ARGN})
  file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" layer ${layer})
  set(arg_PCH ${test_PCH}_test)

  set(name ${layer}_test_support)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS support/*.cpp support/*.h)
  set(arg_DEPENDS ${test_DEPENDS} test_support)
  add_library(${name} STATIC ${sources} ${PROJECT_SOURCE_DIR}/tests/support/Sandbox.h)
  _salvent_configure()

  set(arg_NAME ${layer}_tests)
  set(arg_QT ${test_QT})
  set(arg_EXCLUDE support ${test_EXCLUDE})
  set(arg_DEPENDS ${layer}_test_support test_main_${test_PCH})
  _salvent_prepare()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/Sandbox.h)
  _salvent_configure()
  _salvent_runs(${test_RUNS})
  gtest_discover_tests(${name} TEST_PREFIX ${layer}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ${SALVENT_TEST_PROPERTIES})
  _salvent_scaled_tests(${name} ${layer}.x2. "${test_AT_DOUBLE_SCALE}" 2)
  _salvent_scaled_tests(${name} ${layer}.x125. "${test_AT_FRACTIONAL_SCALE}" 1.25)
endfunction()

# A program that prints one "name value" line per figure: bench/store builds bench_store.
function(salvent_benchmark)
  cmake_parse_arguments(arg "" "PCH" "DEPENDS;RUNS" ${ARGN})
  _salvent_prepare()
  add_executable(${name} ${sources})
  list(APPEND arg_DEPENDS bench_support)
  _salvent_configure()
  _salvent_runs(${arg_RUNS})
endfunction()

# A libFuzzer program: fuzz/expression builds fuzz_expression. Seed inputs go in its sub-folder "seeds".
function(salvent_fuzzer)
  cmake_parse_arguments(arg "" "PCH" "DEPENDS;RUNS" ${ARGN})
  _salvent_prepare()
  add_executable(${name} ${sources})
  _salvent_configure()
  _salvent_runs(${arg_RUNS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# Adds each sub-folder that has a CMakeLists.txt: those given as arguments, then the others in alphabetical order.
function(salvent_add_subfolders)
  file(GLOB folders CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
  list(TRANSFORM folders REPLACE "/CMakeLists.txt$" "")
  list(PREPEND folders ${ARGN})
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# Sets `folder`, `name` and `sources` for the calling function.
macro(_salvent_prepare)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${folder})
  if(arg_NAME)
    set(name ${arg_NAME})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${excluded}(/|$)")
  endforeach()
endmacro()

function(_salvent_configure)
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
  if(arg_PCH)
    salvent_use_precompiled_header(${name} ${arg_PCH})
  endif()
  if(arg_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF AUTOMOC_COMPILER_PREDEFINES OFF)
    # AUTOMOC reruns only when a file that it has already seen changes, so it would miss a new header.
    if(NOT "${sources}" STREQUAL "${SALVENT_MOC_SOURCES_${name}}")
      set(SALVENT_MOC_SOURCES_${name} "${sources}" CACHE INTERNAL "")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    endif()
  endif()
endfunction()

# Development programs lie in the program folder, so that they find libraries and data as the terminal does.
function(_salvent_runs)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SALVENT_PROGRAM_FOLDER})
  if(ARGN)
    add_dependencies(${name} ${ARGN})
  endif()
endfunction()

# Fails the build when the target includes from a folder that it doesn't depend on.
function(_salvent_check_includes)
  set(allowed ${folder})
  foreach(dependency IN LISTS arg_DEPENDS)
    get_property(inherited GLOBAL PROPERTY SALVENT_FOLDERS_OF_${dependency})
    list(APPEND allowed ${inherited})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY SALVENT_FOLDERS_OF_${name} ${allowed})

  list(JOIN allowed "|" allowed)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DALLOWED=${allowed}" "-DSOURCES=${sources}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  target_sources(${name} PRIVATE ${stamp})
endfunction()
