target_link_libraries(test_${area} PRIVATE kivo_updater)
# The end-to-end tests run the built program.
add_dependencies(test_${area} kivoupd)
