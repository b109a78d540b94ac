target_link_libraries(test_${area} PRIVATE kivo_editor_shell kivo_editor_terminal)
# The tmux tests run the built program.
add_dependencies(test_${area} kivocfg)
