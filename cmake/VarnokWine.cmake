# SPDX-License-Identifier: MIT

# Qt programs of the Windows build run under wine, as ctest runs them, all set up here:
# - wine hands a Windows program none of the Unix environment's QT_* variables, but passes WINEQT_X
#   on as QT_X, so each QT_ variable a test is given goes as WINEQT_ (QT_QPA_PLATFORM=offscreen would
#   silently do nothing otherwise);
# - Qt Test on Windows writes to the debugger, not to standard output, unless QT_FORCE_STDERR_LOGGING;
# - the offscreen platform on Windows has no fontconfig and reads fonts only from QT_QPA_FONTDIR, so the
#   fonts the windows ask for, or their stand-ins, are copied from Debian's font packages into the build;
# - the wine prefix is the build folder's own (the toolchain's emulator names it), made once by a
#   test that the others wait for, as wine processes starting together on a new prefix trip over
#   each other.
# Qt 6.4 splits QT_QPA_PLATFORM at every ':', so a platform option with a Windows path (C:/…) breaks.
if(NOT (CMAKE_CROSSCOMPILING AND WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR))
    return()
endif()
set(VARNOK_WINE_QT ON)
# The toolchain's settings for wine (quiet, the build's prefix), for scripts that start wine themselves.
set(VARNOK_WINE_SETTINGS ${CMAKE_CROSSCOMPILING_EMULATOR})
list(FILTER VARNOK_WINE_SETTINGS INCLUDE REGEX "^WINE")

set(VARNOK_WINE_FONT_DIR ${CMAKE_BINARY_DIR}/wine-fonts)
if(VARNOK_BUILD_UI AND BUILD_TESTING)
    # Liberation Sans and Mono stand in for "MS Sans Serif" and "Courier New", Comic Neue for "Comic Sans MS".
    file(GLOB varnok_wine_fonts
        /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf
        /usr/share/fonts/truetype/liberation/LiberationMono-*.ttf
        /usr/share/fonts/opentype/comic-neue/ComicNeue-*.otf)
    if(NOT varnok_wine_fonts)
        message(FATAL_ERROR "The windows' tests under wine need the fonts of fonts-liberation and fonts-comic-neue")
    endif()
    file(COPY ${varnok_wine_fonts} DESTINATION ${VARNOK_WINE_FONT_DIR})

    add_test(NAME wine-prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init)
    set_tests_properties(wine-prefix PROPERTIES FIXTURES_SETUP wine-prefix TIMEOUT 300)
endif()

# varnok_wine_environment(<variable> [VARIABLE=value ...])
# Sets <variable> to the environment that gives a Qt program under wine the variables listed, its
# messages on standard error and the fonts above.
function(varnok_wine_environment out)
    set(environment)
    foreach(entry IN LISTS ARGN)
        if(entry MATCHES "^QT_")
            string(PREPEND entry WINE)
        endif()
        list(APPEND environment "${entry}")
    endforeach()
    # Wine's drive Z: is the Unix root.
    list(APPEND environment WINEQT_FORCE_STDERR_LOGGING=1 "WINEQT_QPA_FONTDIR=Z:${VARNOK_WINE_FONT_DIR}")
    set(${out} "${environment}" PARENT_SCOPE)
endfunction()

# varnok_wine_qt_test(<test>)
# Makes a Qt test of the Windows build wait for the wine prefix.
function(varnok_wine_qt_test test)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine-prefix)
endfunction()
