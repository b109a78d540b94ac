target_link_libraries(test_${area} PRIVATE kivo_editor_shell kivo_editor_terminal)
# The tmux tests run the built program.
add_dependencies(test_${area} kivocfg)
# The screen tests' keyboard and help recorders, shared with the editor's foundation tests.
target_sources(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/tests/editor_ui/screen_bench.cpp)
