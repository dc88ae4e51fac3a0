target_link_libraries(${name} PRIVATE darvo_render3d_software darvo_image)
