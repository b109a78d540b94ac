# The message forms and their modules, run on a memory screen from scripted keys.
target_link_libraries(test_${area} PRIVATE kivo_editor_message_forms)
