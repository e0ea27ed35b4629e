# Read by CPack before it makes a package (CPACK_PROJECT_CONFIG_FILE, set in Maintainer.cmake).
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_MAINTAINER STREQUAL "")
  message(FATAL_ERROR "The Debian package has no maintainer. Configure with "
    "-DQM764_MAINTAINER=\"Name <address>\" (or set DEBFULLNAME and DEBEMAIL, or a git identity, and "
    "configure again), then make the package.")
endif()
