# One static library per group of folders (paths from the project root): its
# sources are every .cpp in them, so adding a file needs no edit here.
# Whatever links the library finds the headers of its folders by their bare
# names, unless the library is CLOSED, as every library of the plug-in and
# the host is (Q9Floors.cmake holds them to it): then its folders are its
# own, and the floors above include the headers it offers by their path
# from the project root ("pc/midi/MidiSettingsWindow.h"). Libraries of the
# tests and the tools, which may use anything, see inside every closed
# library.
function(q9_library name)
  cmake_parse_arguments(ARG "CLOSED" "" "DIRS;LINKS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  set(dirScope ${scope})
  if(ARG_CLOSED)
    set(dirScope PRIVATE)
    target_include_directories(${name} ${scope} "${PROJECT_SOURCE_DIR}")
  endif()
  foreach(dir IN LISTS ARG_DIRS)
    # A closed library of headers alone has no sources of its own that
    # would find them by their bare names.
    if(NOT (ARG_CLOSED AND scope STREQUAL "INTERFACE"))
      target_include_directories(${name} ${dirScope} "${PROJECT_SOURCE_DIR}/${dir}")
    endif()
    if(ARG_CLOSED)
      set_property(GLOBAL APPEND PROPERTY Q9_CLOSED_DIRS "${PROJECT_SOURCE_DIR}/${dir}")
    endif()
  endforeach()
  target_link_libraries(${name} ${scope} ${ARG_LINKS})
  # For the check of the links against the floors (Q9Floors.cmake).
  set_target_properties(${name} PROPERTIES Q9_DIRS "${ARG_DIRS}" Q9_CLOSED "${ARG_CLOSED}")
  list(GET ARG_DIRS 0 first)
  if(first MATCHES "^(tests|tools)/")
    q9_sees_inside(${name} ${scope})
  endif()
endfunction()

# A target of the tests, the benchmarks or the tools: it finds the headers of
# every closed library (defined so far) by their bare names.
function(q9_sees_inside name scope)
  get_property(dirs GLOBAL PROPERTY Q9_CLOSED_DIRS)
  if(dirs)
    target_include_directories(${name} ${scope} ${dirs} "${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# One GoogleTest executable per test folder, registered with CTest. LABELS
# (for instance realtime, the thread-sanitizer job's selection) go to every
# test of the executable; so does LOCK, a resource its tests use one at a
# time (a folder beside the executable that some of them make). XVFB runs the
# discovery and every test on a virtual X server of its own. SERIAL runs each
# test with no other beside it. PACED is a pattern of the test names that
# record audio in real time through a server: those tests are labelled
# paced as well, and run with no other test beside them to make the
# server's cycles late.
function(q9_test name)
  cmake_parse_arguments(ARG "XVFB;SERIAL" "LOCK;PACED" "LINKS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  q9_sees_inside(${name} PRIVATE)
  if(ARG_XVFB)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh")
  endif()
  set(labels "")
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
  endif()
  if(ARG_LABELS MATCHES "realtime|threads")
    set_property(GLOBAL APPEND PROPERTY Q9_THREAD_SUITES ${name})
  endif()
  if(ARG_LOCK)
    list(APPEND labels RESOURCE_LOCK "${ARG_LOCK}")
  endif()
  if(ARG_SERIAL)
    list(APPEND labels RUN_SERIAL ON)
  endif()
  include(GoogleTest)
  # A parameterised test is known by the name its suite gives each case, not
  # by a print of the parameter's bytes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    # One variable per property: a list would not survive the discovery.
    PROPERTIES ENVIRONMENT "Q9_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config"
               ENVIRONMENT_MODIFICATION "Q9_MSGBOX=set:record" ${labels})
  if(ARG_PACED)
    # The tests are known only once discovered: CTest reads this after the
    # discovered list, and labels the ones the pattern names.
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_paced.cmake")
    string(JOIN ";" pacedLabels paced ${ARG_LABELS})
    file(WRITE "${script}"
      "foreach(test IN LISTS ${name}_TESTS)\n"
      "  if(test MATCHES \"${ARG_PACED}\")\n"
      "    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${pacedLabels}\" RUN_SERIAL ON)\n"
      "  endif()\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
endfunction()
