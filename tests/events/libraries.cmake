target_link_libraries(test_${area} PRIVATE kivo_engine)
# The end-to-end scenarios run the built engine through the shared runner, and the demo
# program with the starter templates of the source tree.
target_compile_definitions(test_${area}
  PRIVATE KIVO_SOURCE_TEMPLATES="${PROJECT_SOURCE_DIR}/templates")
add_dependencies(test_${area} kivo kivomsg kivo-demo)
