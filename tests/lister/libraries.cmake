# The lister's tests write bases through the project's writers (with the message base tests'
# posting helper) and check the lister against the test-side readers; one test runs the built
# program.
target_sources(test_${area} PRIVATE ${PROJECT_SOURCE_DIR}/tests/msgbase/msgbase_test_util.cpp)
target_link_libraries(test_${area} PRIVATE kivo_lister kivo_msgbase)
add_dependencies(test_${area} kivomsg)
