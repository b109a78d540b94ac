# The message forms and their modules, run on a memory screen from scripted keys.
target_link_libraries(test_${area} PRIVATE kivo_editor_message_forms)
# The end-to-end test runs the built editor in tmux and the built engine on an installation of
# the event scenarios.
target_sources(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/tests/events/event_bbs.cpp)
add_dependencies(test_${area} kivo kivocfg)
# The screen tests' keyboard and help recorders, shared with the editor's foundation tests.
target_sources(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/tests/editor_ui/screen_bench.cpp)
