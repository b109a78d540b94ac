# The install rules (see install.cmake for the layout). Read at the end of the top-level
# CMakeLists.txt, when every program target that the tree builds exists.

set(kivo_programs)
foreach(program kivo kivocfg kivoupd kivomsg)
  if(TARGET ${program})
    list(APPEND kivo_programs ${program})
  endif()
endforeach()

# Installed programs carry no symbols or debug information unless asked to: the flag that
# `cmake --install --strip` sets is set here before the programs are copied.
if(KIVO_STRIP_ON_INSTALL)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS ${kivo_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, compressed as Debian installs them; a page is installed with its program.
set(kivo_man_archives)
foreach(program ${kivo_programs})
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.1)
  if(EXISTS ${page})
    set(archive ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${archive}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${page} ${archive}
      DEPENDS ${page}
      VERBATIM)
    list(APPEND kivo_man_archives ${archive})
  endif()
endforeach()
add_custom_target(kivo_man_pages ALL DEPENDS ${kivo_man_archives})
install(FILES ${kivo_man_archives} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/KIVO.DOC)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/KIVO.DOC DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  USE_SOURCE_PERMISSIONS)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/templates/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kivo/templates)
