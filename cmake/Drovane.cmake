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
# process), run headless; the test main gives each test a fresh sandbox
# folder for the registry, the game links and the configuration, so the
# program passes run whole as well.
function(drovane_add_gtest name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  drovane_warnings(${name})
  # Test programs spend their time in the libraries they drive; built without
  # optimisation or debug information they compile in half the time. A
  # sanitized build keeps its own flags, so that its reports name test lines.
  if(NOT DROVANE_SANITIZE)
    target_compile_options(${name} PRIVATE -O0 -g0)
  endif()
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

# drovane_add_wine_test(<name> SOURCES <files...> LIBS <targets...>)
# A test program that drives the real Wine, run whole as one CTest test
# labelled "wine" (`make wine-test`), so that its tests share what Wine is slow
# to make; it skips itself where Wine is missing.
function(drovane_add_wine_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  drovane_warnings(${name})
  drovane_qt_target(${name})
  target_compile_options(${name} PRIVATE -O0 -g0)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} drovane_qt_test_main GTest::gtest Qt6::Widgets)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS wine
    TIMEOUT 600
    WORKING_DIRECTORY ${DROVANE_PROGRAM_DIR}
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

# Windows programs for the games' Wine prefix, built with mingw-w64 when it is
# installed: the Wine game link's bridge and the Windows stand-in game.
# DROVANE_MINGW_FOUND tells whether they are built at all.
find_program(DROVANE_MINGW_CXX_i686 NAMES i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++)
find_program(DROVANE_MINGW_CXX_x86_64 NAMES x86_64-w64-mingw32-g++-win32 x86_64-w64-mingw32-g++)
if(DROVANE_MINGW_CXX_i686 AND DROVANE_MINGW_CXX_x86_64)
  set(DROVANE_MINGW_FOUND TRUE)
else()
  set(DROVANE_MINGW_FOUND FALSE)
  message(STATUS "mingw-w64 not found: the Wine game link's Windows programs are not built")
endif()

# drovane_windows_program(<name> SOURCES <files...> [INCLUDES <folders...>])
# Builds <name>32.exe and <name>64.exe into the program folder, statically
# linked so that they need nothing from the prefix beyond Windows' own DLLs.
function(drovane_windows_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES" ${ARGN})
  if(NOT DROVANE_MINGW_FOUND)
    return()
  endif()
  set(flags -std=c++20 -O2 -Wall -Wextra -static -I${CMAKE_SOURCE_DIR})
  foreach(folder IN LISTS ARG_INCLUDES)
    list(APPEND flags -I${folder})
  endforeach()
  set(sources)
  foreach(source IN LISTS ARG_SOURCES)
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(outputs)
  foreach(pair "i686;32" "x86_64;64")
    list(GET pair 0 arch)
    list(GET pair 1 bits)
    set(output ${DROVANE_PROGRAM_DIR}/${name}${bits}.exe)
    add_custom_command(OUTPUT ${output}
      COMMAND ${DROVANE_MINGW_CXX_${arch}} ${flags} -o ${output} ${sources} -lole32 -loleaut32 -luuid -luser32
      DEPENDS ${ARG_SOURCES}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      COMMENT "Building the Windows program ${name}${bits}.exe"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()

# drovane_write_target_graph(<file>)
# Writes every target of the build, the folder whose CMakeLists.txt makes it,
# the libraries it links and the files it compiles, one fact a line, for
# layering_tests to hold against the floor table:
#   target <name> <folder>    link <name> <library>    source <name> <file>
# and the CMake files it was made from, so that the test can tell a graph
# that an edit of one of them has left behind:
#   listfile <file>
# Folders and files are absolute paths; libraries are as the target names them.
function(drovane_write_target_graph file)
  set(lines "listfile\t${CMAKE_CURRENT_FUNCTION_LIST_FILE}\n")
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    string(APPEND lines "listfile\t${folder}/CMakeLists.txt\n")
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      string(APPEND lines "target\t${target}\t${folder}\n")
      set(libraries "")
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${target} ${property})
        if(value)
          list(APPEND libraries ${value})
        endif()
      endforeach()
      list(REMOVE_DUPLICATES libraries)
      foreach(library IN LISTS libraries)
        string(APPEND lines "link\t${target}\t${library}\n")
      endforeach()
      foreach(property SOURCES INTERFACE_SOURCES)
        get_target_property(sources ${target} ${property})
        if(NOT sources)
          continue()
        endif()
        foreach(source IN LISTS sources)
          if(NOT source MATCHES "^\\$<")
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE)
          endif()
          string(APPEND lines "source\t${target}\t${source}\n")
        endforeach()
      endforeach()
    endforeach()
  endwhile()
  file(WRITE ${file} "${lines}")
endfunction()
