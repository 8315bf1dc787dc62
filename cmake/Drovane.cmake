# Small helpers shared by every folder's CMakeLists.txt.

# Qt code converts between 8-bit game text and QString only on purpose, through
# the Windows-1252 codec of platform/.
function(drovane_qt_target target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON AUTOUIC OFF)
endfunction()

function(drovane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# drovane_add_gtest(<name> [QT] SOURCES <files...> LIBS <targets...>)
# One GoogleTest program; every test case becomes its own CTest test (its own
# process), run headless; the test main gives each process a fresh sandbox
# folder for the registry, the game links and the configuration.
function(drovane_add_gtest name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  drovane_warnings(${name})
  # Test programs spend their time in the libraries they drive; built without
  # optimisation or debug information they compile in half the time.
  target_compile_options(${name} PRIVATE -O0 -g0)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    drovane_qt_target(${name})
    target_link_libraries(${name} PRIVATE drovane_qt_test_main Qt6::Widgets Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE drovane_test_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${DROVANE_PROGRAM_DIR}
    PROPERTIES
      TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# drovane_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
function(drovane_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  drovane_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE DROVANE_GAME_PALETTE_FILE="${DROVANE_GAME_PALETTE}")
endfunction()
