# The install test installs this build tree with `cmake --install` into a temporary DESTDIR
# and runs the installed programs; the manual page test formats the pages of docs/man.
set(kivo_install_test_editor 0)
if(TARGET kivocfg)
  set(kivo_install_test_editor 1)
endif()
target_compile_definitions(test_${area} PRIVATE
  KIVO_BUILD_DIR="${CMAKE_BINARY_DIR}"
  KIVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  KIVO_CMAKE_COMMAND="${CMAKE_COMMAND}"
  KIVO_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}"
  KIVO_INSTALL_HAS_EDITOR=${kivo_install_test_editor})
target_link_libraries(test_${area} PRIVATE kivo_tools)
add_dependencies(test_${area} kivo kivoupd kivomsg kivo-demo kivo_man_pages)
if(TARGET kivocfg)
  add_dependencies(test_${area} kivocfg)
endif()
