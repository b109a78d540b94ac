target_link_libraries(test_${area} PRIVATE kivo_editor_system_forms)
# The end-to-end tests run the built engine on what the forms stored, and the built editor.
add_dependencies(test_${area} kivo kivocfg)
# The screen tests' keyboard and help recorders, shared with the editor's foundation tests.
target_sources(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/tests/editor_ui/screen_bench.cpp)
