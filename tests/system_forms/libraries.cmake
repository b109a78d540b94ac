target_link_libraries(test_${area} PRIVATE kivo_editor_system_forms)
# The end-to-end tests run the built engine on what the forms stored, and the built editor.
add_dependencies(test_${area} kivo kivocfg)
