# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build folder configured with CMAKE_BUILD_TYPE=Release.
set(CPACK_PACKAGE_NAME zachet)
set(CPACK_PACKAGE_VENDOR "Zachet developers")
set(CPACK_PACKAGE_CONTACT "Zachet developers <zachet@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multiple-choice tests and grade journal for teachers")
set(CPACK_PACKAGE_DESCRIPTION
    "Zachet (Зачёт) keeps a bank of multiple-choice tasks by topic, lets pupils
take tests at the computer and keeps the marks in a grade journal. It shows
statistics of the results and makes paper variants of a test in a small RTF
editor. The program is in Russian.")
set(CPACK_STRIP_FILES ON)
# GPL-3.0-or-later; the Debian package says so in its copyright file.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RPM_PACKAGE_LICENSE GPL-3.0-or-later)

set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps adds, with versions, what the binary and the modules link: libqt6core6,
# libqt6gui6, libqt6widgets6, libqt6printsupport6, libpulse0 (the tone's sound-server client,
# which PipeWire serves too), libsodium23. Named here is what Qt
# loads at run time with no link to show it: the platform plugins and Qt's own Russian texts for
# its print, file, font and colour dialogs. The xcb platform plugin is in libqt6gui6, and every
# picture the program reads is BMP or PNG, built into Qt Gui, so no image plugin is needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-writer")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
