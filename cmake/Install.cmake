# Everything `cmake --install` places, in one file.
install(FILES ${PROJECT_SOURCE_DIR}/udev/70-qm764.rules DESTINATION lib/udev/rules.d)
