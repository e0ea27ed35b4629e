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

# The package's maintainer, "Name <address>", written into the package and its changelog. By default
# whoever builds it: Debian's DEBFULLNAME and DEBEMAIL, else the git identity of the checkout. Without
# either the package cannot be made until -DQM764_MAINTAINER="Name <address>" is given.
set(QM764_MAINTAINER_FORM "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ .]+>$")
if(NOT DEFINED CACHE{QM764_MAINTAINER})
  set(maintainer "")
  if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} config user.name WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      execute_process(COMMAND ${GIT_EXECUTABLE} config user.email WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(name AND email)
        set(maintainer "${name} <${email}>")
      endif()
    endif()
  endif()
  # A made-up address (user@localhost, say) is no maintainer: leave the choice to the builder.
  if(NOT maintainer MATCHES "${QM764_MAINTAINER_FORM}")
    set(maintainer "")
  endif()
  set(QM764_MAINTAINER "${maintainer}" CACHE STRING "The Debian package's maintainer: Name <address>")
endif()
if(QM764_MAINTAINER STREQUAL "")
  message(STATUS "No maintainer for the Debian package: configure with -DQM764_MAINTAINER=\"Name <address>\"")
elseif(NOT QM764_MAINTAINER MATCHES "${QM764_MAINTAINER_FORM}")
  message(FATAL_ERROR "QM764_MAINTAINER is \"${QM764_MAINTAINER}\": expected Name <user@host.domain>")
endif()

# Debian's documentation of the package: the copyright in the machine-readable form, the changelog and
# the manual pages, the last three compressed (without a time stamp, so each build gives the same bytes).
set(QM764_RELEASE_DATE "Sun, 13 Dec 2026 12:00:00 +0000")
set(QM764_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/qm764)
configure_file(${QM764_PACKAGING}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${QM764_PACKAGING}/qm764.1 ${PROJECT_BINARY_DIR}/packaging/qm764.1 @ONLY)
configure_file(${QM764_PACKAGING}/qm764-meter-sim.1 ${PROJECT_BINARY_DIR}/packaging/qm764-meter-sim.1 @ONLY)
set(QM764_COMPRESSED_DOCS "")
foreach(doc changelog qm764.1 qm764-meter-sim.1)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
    COMMAND gzip -9nf -k ${doc}
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${doc}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/packaging
    COMMENT "Compressing ${doc}")
  list(APPEND QM764_COMPRESSED_DOCS ${PROJECT_BINARY_DIR}/packaging/${doc}.gz)
endforeach()
add_custom_target(qm764-docs ALL DEPENDS ${QM764_COMPRESSED_DOCS})
install(FILES ${QM764_PACKAGING}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${QM764_DOC_DIR})
install(FILES ${PROJECT_BINARY_DIR}/packaging/qm764.1.gz ${PROJECT_BINARY_DIR}/packaging/qm764-meter-sim.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
set(CPACK_PACKAGE_CONTACT "${QM764_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QM764_MAINTAINER}")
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
