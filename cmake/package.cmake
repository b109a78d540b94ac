# The Debian package of the installed layout, made by CPack: kivo_<version>_<arch>.deb with
# the prefix /usr and stripped programs; the libraries it needs (libc6, libstdc++6,
# libncursesw6, ...) are found by dpkg-shlibdeps. scripts/package configures a release build
# for it and runs CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivo)
set(CPACK_PACKAGE_VERSION ${KIVO_VERSION})
set(CPACK_PACKAGE_VENDOR "KIVO")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "automatic message poster for RemoteAccess 2.x BBSes")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)

set(KIVO_PACKAGE_MAINTAINER "KIVO maintainers <kivo@localhost>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KIVO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description, its paragraphs separated by an empty line; CPack indents it and puts
# the summary above it. It names the programs this tree installs.
list(JOIN kivo_programs ", " kivo_program_list)
set(CPACK_PACKAGE_DESCRIPTION "KIVO runs after every caller of a RemoteAccess 2.x bulletin board
system, reads RemoteAccess's log and posts the configured reports to the
sysop and personal messages to the caller straight into the BBS's Hudson
or JAM message base. Its first run of a day posts activity reports,
birthday and subscription messages and scheduled posts, and runs
scheduled programs.

The package holds the programs ${kivo_program_list}, with manual pages,
starter message templates and examples of a node script, a cron line and
a logrotate snippet.")

include(CPack)
