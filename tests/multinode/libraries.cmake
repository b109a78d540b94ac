# The node tests run the built engine in the installations of the event scenarios.
target_sources(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/tests/events/event_bbs.cpp)
target_link_libraries(test_${area} PRIVATE kivo_engine)
add_dependencies(test_${area} kivo)
