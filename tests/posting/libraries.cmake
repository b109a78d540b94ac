# Posting is tested on its own library: it needs nothing of the engine's run.
target_link_libraries(test_${area} PRIVATE kivo_posting kivo_msgbase)
