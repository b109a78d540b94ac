target_link_libraries(test_${area} PRIVATE kivo_engine kivo_msgbase)
