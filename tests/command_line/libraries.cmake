# The programs' command lines, run on the built programs. The editor is taken in once it is
# built.
add_dependencies(test_${area} kivo kivoupd)
if(TARGET kivocfg)
  add_dependencies(test_${area} kivocfg)
  target_compile_definitions(test_${area} PRIVATE KIVO_EDITOR_BUILT=1)
endif()
