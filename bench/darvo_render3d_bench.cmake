target_link_libraries(${name} PRIVATE darvo_render3d_device)
add_dependencies(${name} yrel_opengl32)
