target_link_libraries(test_${area} PRIVATE kivo_engine)
# The end-to-end tests run the built program.
add_dependencies(test_${area} kivo)
