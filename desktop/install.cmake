# Run by `cmake --install`: writes vandrel.desktop for the prefix the install
# goes to (known only then), with the program's absolute folder and path, and
# installs it. The program finds its own files through its current folder, so
# the launcher starts it in the folder it is installed in.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(VANDREL_DIR "${prefix}/${VANDREL_INSTALL_DIR}")
set(VANDREL_EXE "${VANDREL_DIR}/vandrel")
set(VANDREL_LAUNCH "TryExec=${VANDREL_EXE}\nExec=\"${VANDREL_EXE}\"\nPath=${VANDREL_DIR}")
configure_file("${SOURCE}" "${BINARY}/vandrel.desktop" @ONLY)
file(INSTALL "${BINARY}/vandrel.desktop" DESTINATION "${prefix}/share/applications")
