target_link_libraries(test_${area} PRIVATE kivo_engine)
# The end-to-end tests run the built program the way the start-up tests do.
target_sources(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine_startup/kivo_run.cpp)
add_dependencies(test_${area} kivo)
