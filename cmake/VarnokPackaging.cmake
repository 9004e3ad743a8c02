# SPDX-License-Identifier: MIT

# The Debian package of what `cmake --install` puts in place:
#   cmake --build build && cpack -G DEB --config build/CPackConfig.cmake
# writes varnok_<version>_<architecture>.deb, installing into /usr.
if(WIN32)
    include(VarnokPackagingWindows)
    return()
endif()
if(CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

# Qt's standard set-up gives programs a library path beside themselves ($ORIGIN/../lib) for libraries
# installed with them; Varnok installs none and takes Qt from the system, and Debian refuses such paths.
set_property(TARGET varnok PROPERTY INSTALL_RPATH "")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnok)
set(CPACK_PACKAGE_VENDOR "${VARNOK_AUTHOR_NAME}")
set(CPACK_PACKAGE_CONTACT "${VARNOK_AUTHOR_NAME} <${VARNOK_AUTHOR_EMAIL}>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VARNOK_AUTHOR_URL}")
# Debian's synopsis is a phrase without an article; the long text follows it in the Description field.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for a collection of programming tips")
# Wrapped as Debian shows it; the empty line parts the paragraphs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Varnok shows a collection of short programming tips: pick a title from the"
    "list and read the tip beside it, copy it to the clipboard, search the titles"
    "or the texts, and reload the list after adding tips by hand. Its windows"
    "speak Italian."
    ""
    "The collection is read from the directory the program is started in: the"
    "list of titles in the file Lista.txt and one file per tip in the folder Dati.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps adds the libraries the binary links (Qt 6 Widgets, Gui and Core, the C++ runtime);
# the fonts the windows ask for are named here, as nothing links them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comic-neue, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
