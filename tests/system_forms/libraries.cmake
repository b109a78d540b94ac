target_link_libraries(test_${area} PRIVATE kivo_editor_system_forms)
# The end-to-end test runs the built engine on what the forms stored.
add_dependencies(test_${area} kivo)
