target_link_libraries(${name} PRIVATE darvo_camera yrel_instrument)
add_dependencies(${name} darvo_grabber_libraries)
target_compile_definitions(${name} PRIVATE GRABBER_FOLDER="${CMAKE_BINARY_DIR}/tests")
