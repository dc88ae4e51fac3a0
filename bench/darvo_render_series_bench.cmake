target_link_libraries(${name} PRIVATE darvo_render3d_com darvo_image)
