target_link_libraries(${name} PRIVATE darvo_render3d_device darvo_render3d_stages darvo_render3d_software darvo_render3d_com darvo_image)
add_dependencies(${name} yrel_opengl32)
