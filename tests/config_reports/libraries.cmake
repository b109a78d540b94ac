target_link_libraries(test_${area} PRIVATE kivo_editor_reports)
add_dependencies(test_${area} kivocfg)
