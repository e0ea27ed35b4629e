# Everything `cmake --install` places, in one file, and the Debian package made from it.
# Layout under the prefix: bin/ the program and the simulated meter; share/qm764/ what the program only
# reads (the help page); the desktop's entries, icon, file types and software-centre data under
# share/; the udev rule under lib/udev/rules.d. Nothing the program writes lives under the prefix.
set(QM764_ID org.qm764.qm764)
set(QM764_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS qm764 qm764-meter-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/QM764Help.htm DESTINATION ${CMAKE_INSTALL_DATADIR}/qm764)

install(FILES ${QM764_PACKAGING}/${QM764_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The help entry names the page by its full path, known only once the prefix is: at install time.
install(CODE "
  set(QM764_HELP_PAGE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/qm764/QM764Help.htm\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${QM764_ID}.help.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${QM764_PACKAGING}/${QM764_ID}.help.desktop\" \"\${entry}\" @ONLY)
")
# The program's icon in the sizes menus, docks and software centres ask for, all drawn by tools/artwork.
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/qm764.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
foreach(size 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/program/qm764-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME qm764.png)
endforeach()
install(FILES ${QM764_PACKAGING}/qm764.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${QM764_PACKAGING}/${QM764_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# udev reads lib/udev/rules.d under /usr, whatever the library folder of the architecture is.
install(FILES ${PROJECT_SOURCE_DIR}/udev/70-qm764.rules DESTINATION lib/udev/rules.d)

include(${CMAKE_CURRENT_LIST_DIR}/Maintainer.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PackageDocs.cmake)

# The Debian package (`cmake --build build --target package`, or `cpack` in build/): the same files
# under /usr. dpkg-shlibdeps (dpkg-dev) works out the library packages the two programs need.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qm764)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the lines of the long description under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "QM764 mirrors the QM764 handheld sound level meter live on an on-screen
panel, records the level in real time, downloads the logger memory into data
sets, runs timed LEQ measurements, and analyses, saves, opens, exports and
prints the series.")
set(CPACK_PACKAGE_CONTACT "${QM764_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QM764_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its display plugins at run time, where dpkg-shlibdeps cannot see them. Help > Contents and
# the help entry hand the page to xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, xdg-utils")
# Tables print in DejaVu Sans Mono (another fixed-pitch font stands in without it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
include(CPack)
