# The Debian package's maintainer, "Name <address>", written into the package and its changelog.
# QM764_MAINTAINER is the builder's own choice and is kept as given. Left empty (the default), the
# maintainer is whoever builds the package, looked up anew at every configure, so that setting an
# identity later is seen: Debian's DEBFULLNAME and DEBEMAIL (or DEBEMAIL alone in the form
# "Name <address>"), else the git identity of the checkout. The result is QM764_PACKAGE_MAINTAINER,
# empty when there is none; the package then refuses to be made, naming QM764_MAINTAINER.
# A build folder configured before kept the looked-up maintainer in QM764_MAINTAINER itself (under this
# help text): that was never the builder's choice.
get_property(help CACHE QM764_MAINTAINER PROPERTY HELPSTRING)
if(help STREQUAL "The Debian package's maintainer: Name <address>")
  unset(QM764_MAINTAINER CACHE)
endif()
set(QM764_MAINTAINER "" CACHE STRING
  "The Debian package's maintainer, Name <address>; empty: whoever builds it (DEBFULLNAME and DEBEMAIL, else git)")
set(QM764_MAINTAINER_FORM "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ .]+>$")

if(NOT QM764_MAINTAINER STREQUAL "")
  if(NOT QM764_MAINTAINER MATCHES "${QM764_MAINTAINER_FORM}")
    message(FATAL_ERROR "QM764_MAINTAINER is \"${QM764_MAINTAINER}\": expected Name <user@host.domain>")
  endif()
  set(QM764_PACKAGE_MAINTAINER "${QM764_MAINTAINER}")
else()
  set(QM764_PACKAGE_MAINTAINER "")
  if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(QM764_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  elseif(DEFINED ENV{DEBEMAIL})
    set(QM764_PACKAGE_MAINTAINER "$ENV{DEBEMAIL}")
  else()
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} config user.name WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      execute_process(COMMAND ${GIT_EXECUTABLE} config user.email WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(name AND email)
        set(QM764_PACKAGE_MAINTAINER "${name} <${email}>")
      endif()
    endif()
  endif()
  # A made-up address (user@localhost, say) is no maintainer: leave the choice to the builder.
  if(NOT QM764_PACKAGE_MAINTAINER MATCHES "${QM764_MAINTAINER_FORM}")
    set(QM764_PACKAGE_MAINTAINER "")
  endif()
endif()

if(QM764_PACKAGE_MAINTAINER STREQUAL "")
  message(STATUS "No maintainer for the Debian package: configure with -DQM764_MAINTAINER=\"Name <address>\"")
else()
  message(STATUS "Debian package maintainer: ${QM764_PACKAGE_MAINTAINER}")
endif()
# CPack reads this file before it makes a package: without a maintainer it stops with our word for it
# rather than CPack's own.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackChecks.cmake)
