# SPDX-License-Identifier: MIT

# One helper adds a test of either kind: GoogleTest for the window-free library, Qt Test for the windows.
# The tests' own dependencies are looked for quietly: without them the program still configures, builds
# and installs, and one status line says which tests are left out.
set(VARNOK_HAVE_GTEST OFF)
if(BUILD_TESTING)
    if(CMAKE_CROSSCOMPILING)
        # Debian's GoogleTest binaries are for the host only: a cross build compiles Debian's sources of it.
        set(VARNOK_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, compiled when cross-compiling")
        if(EXISTS ${VARNOK_GTEST_SOURCE_DIR}/CMakeLists.txt)
            set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
            set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
            add_subdirectory(${VARNOK_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
            set(VARNOK_HAVE_GTEST ON)
            if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
                message(STATUS "Nothing here runs ${CMAKE_SYSTEM_NAME} programs (wine): the tests are built, not run")
            endif()
        else()
            message(STATUS "No GoogleTest sources in ${VARNOK_GTEST_SOURCE_DIR} (Debian package googletest): "
                           "the library's tests are left out")
        endif()
    else()
        find_package(GTest QUIET)
        if(GTest_FOUND)
            set(VARNOK_HAVE_GTEST ON)
        else()
            message(STATUS "GoogleTest not found (Debian package libgtest-dev): the library's tests are left out")
        endif()
    endif()
    include(GoogleTest)
endif()

# varnok_qt_test_environment(TEST name [VARIABLE=value ...])
# A windows test runs on the offscreen platform with nothing shared with other tests or the user's
# session: a runtime folder of its own in the build folder, and no session bus (D-Bus would otherwise
# reach the user's bus, or start one of its own, and Qt's screen-reader bridge would talk to it).
function(varnok_qt_test_environment)
    cmake_parse_arguments(ARG "" "TEST" "" ${ARGN})
    set(runtime ${CMAKE_BINARY_DIR}/test-runtime/${ARG_TEST})
    file(MAKE_DIRECTORY ${runtime})
    # Qt accepts only a runtime folder that its user alone may enter.
    file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(environment QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${runtime} DBUS_SESSION_BUS_ADDRESS=disabled:
        ${ARG_UNPARSED_ARGUMENTS})
    set_tests_properties(${ARG_TEST} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# varnok_add_test(NAME name SOURCES ... LIBRARIES ... [QT] [RUNNER script])
# A RUNNER is given the test's binary to run in a setting of its own; its exit code 77 means skipped.
function(varnok_add_test)
    cmake_parse_arguments(ARG "QT" "NAME;RUNNER" "SOURCES;LIBRARIES" ${ARGN})
    # A test whose framework is missing is left out, as its folder's other tests are.
    if((ARG_QT AND NOT VARNOK_HAVE_QTTEST) OR (NOT ARG_QT AND NOT VARNOK_HAVE_GTEST))
        return()
    endif()
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    varnok_target_defaults(${ARG_NAME})
    if(ARG_QT)
        target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} Qt6::Test)
    else()
        target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
    endif()
    if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
        return()
    endif()
    if(ARG_QT AND ARG_RUNNER)
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_RUNNER} $<TARGET_FILE:${ARG_NAME}>)
        varnok_qt_test_environment(TEST ${ARG_NAME})
        set_tests_properties(${ARG_NAME} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
    elseif(ARG_QT)
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
        varnok_qt_test_environment(TEST ${ARG_NAME})
    else()
        # Listing the cases may take a while: under wine the first run sets up the wine prefix.
        gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
