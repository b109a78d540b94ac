target_link_libraries(test_${area} PRIVATE kivo_editor_ui)
