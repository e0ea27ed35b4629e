# Debian's hardening flags on everything built, so the programs in the package are built as Debian
# builds its own: what `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives on Debian 12
# (stack protector, fortified C library calls, format checks, read-only relocations bound at start)
# and position-independent executables, which Debian's compiler makes anyway and CMake is asked for
# here so that another compiler makes them too. The build type keeps its own optimisation and
# debugging flags.
option(QM764_HARDENING "Build with Debian's hardening flags" ON)
if(QM764_HARDENING)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Fortified calls need the optimiser, and AddressSanitizer checks those calls better itself.
  if(NOT QM764_SANITIZE)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
