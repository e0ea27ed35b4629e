# Debian's documentation of the package: the copyright in the machine-readable form, the README, the
# changelog and the manual pages, the last three configured with the version and the maintainer and
# compressed without a time stamp, so each configure gives the same bytes. They are compressed here,
# at configure time, where the maintainer is settled: a package made with cpack right after a
# configure (nothing built since) signs its changelog with the maintainer its control file names.
# Needs GNUInstallDirs and QM764_PACKAGE_MAINTAINER (Maintainer.cmake).
set(QM764_RELEASE_DATE "Sun, 13 Dec 2026 12:00:00 +0000")
set(QM764_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/qm764)
set(docs_source ${CMAKE_CURRENT_LIST_DIR}/..)
set(docs_build ${PROJECT_BINARY_DIR}/packaging)

foreach(doc changelog qm764.1 qm764-meter-sim.1)
  set(template ${docs_source}/packaging/${doc})
  if(doc STREQUAL "changelog")
    set(template ${template}.in)
  endif()
  configure_file(${template} ${docs_build}/${doc} @ONLY)
  execute_process(COMMAND gzip -9nc ${doc} WORKING_DIRECTORY ${docs_build} OUTPUT_FILE ${docs_build}/${doc}.gz
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Cannot compress ${docs_build}/${doc} with gzip")
  endif()
endforeach()

# The README too: the program's messages about a meter it may not open send the user to its
# "Using a real meter".
install(FILES ${docs_source}/packaging/copyright ${docs_build}/changelog.gz ${docs_source}/README.md
  DESTINATION ${QM764_DOC_DIR})
install(FILES ${docs_build}/qm764.1.gz ${docs_build}/qm764-meter-sim.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
