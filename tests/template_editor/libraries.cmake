# The editor's template editor, and the engine for the test that every metastring offered is one
# the engine expands. The terminal test runs the built kivocfg in tmux.
target_link_libraries(test_${area} PRIVATE kivo_editor_template_editor kivo_posting)
add_dependencies(test_${area} kivocfg)
# The screen tests' keyboard and help recorders, shared with the editor's foundation tests.
target_sources(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/tests/editor_ui/screen_bench.cpp)
