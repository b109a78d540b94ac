# KIVO installed as a Linux tool of its field, under the usual layout below the prefix:
#   bin/                      kivo, kivocfg, kivoupd and the message lister kivomsg
#   share/man/man1/           their manual pages
#   share/doc/kivo/           KIVO.DOC (the help file), README.md and examples/
#   share/kivo/templates/     the starter message templates
# scripts/package turns the same layout (prefix /usr) into a Debian package with CPack.
#
# This file is read before the program folders, so that every program knows where the help
# file is installed; the install rules are added once all folders are read, since they install
# only the programs that exist in the tree.
include(GNUInstallDirs)

# The version of the release, as the programs show it ("KIVO v1.31+").
set(KIVO_VERSION 1.31)

option(KIVO_STRIP_ON_INSTALL "Strip symbols and debug information from the installed programs" ON)

# Where the installed help file lies; kivocfg looks there when the current directory has no
# KIVO.DOC.
set(KIVO_INSTALLED_DOC "${CMAKE_INSTALL_FULL_DOCDIR}/KIVO.DOC")
add_compile_definitions(KIVO_INSTALLED_DOC="${KIVO_INSTALLED_DOC}")

# The message lister is one of the installed programs.
add_subdirectory(${PROJECT_SOURCE_DIR}/lister ${PROJECT_BINARY_DIR}/lister)

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}
  CALL include ${PROJECT_SOURCE_DIR}/cmake/install_rules.cmake)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}
  CALL include ${PROJECT_SOURCE_DIR}/cmake/package.cmake)
