# SPDX-License-Identifier: MIT

# The Windows packages of what `cmake --install` puts in place:
#   cmake --build build-windows && cpack --config build-windows/CPackConfig.cmake
# writes varnok-<version>-windows-x64.zip, the portable copy, and varnok-<version>-windows-x64-setup.exe,
# the installer (packaging/windows/NSIS.template.in, made with Debian's nsis). Both hold the same folder:
# varnok.exe, which needs nothing beside it, the licence and a README as Windows text files, and the
# sample collection in a folder of its own.
set(varnok_windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)

# Windows' text files end their lines in CR LF, and open in Notepad by their .txt.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${varnok_windows_dir}/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
# The sample's files are Windows-1252 with CR LF already.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sample/ DESTINATION sample PATTERN .gitattributes EXCLUDE)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Varnok)
set(CPACK_PACKAGE_VENDOR "${VARNOK_AUTHOR_NAME}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VARNOK_AUTHOR_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME varnok-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Varnok)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Varnok)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)

set(CPACK_NSIS_DISPLAY_NAME Varnok)
set(CPACK_NSIS_PACKAGE_NAME Varnok)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/varnok.ico)
# CPack reads NSIS.template.in from its module path before its own.
set(CPACK_MODULE_PATH ${varnok_windows_dir} ${CMAKE_MODULE_PATH})
# The installer is named apart from the zip: one file name per generator, chosen when CPack runs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackWindowsGenerators.cmake)
file(WRITE ${PROJECT_BINARY_DIR}/CPackWindowsGenerators.cmake
    "if(CPACK_GENERATOR STREQUAL \"NSIS\")\n"
    "    set(CPACK_PACKAGE_FILE_NAME \"${CPACK_PACKAGE_FILE_NAME}-setup\")\n"
    "endif()\n")

include(CPack)

# Checked under wine: the zip's files, and the installer installing, making the shortcut and the
# uninstall entry, filling the collection, and uninstalling (packaging/windows/check).
if(BUILD_TESTING AND VARNOK_WINE_QT)
    add_test(NAME windows-packages
        COMMAND ${varnok_windows_dir}/check ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} "${VARNOK_AUTHOR_NAME}")
    set_tests_properties(windows-packages PROPERTIES ENVIRONMENT "CPACK=${CMAKE_CPACK_COMMAND}" TIMEOUT 600)
endif()
