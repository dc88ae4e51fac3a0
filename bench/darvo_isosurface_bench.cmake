target_link_libraries(${name} PRIVATE darvo_render3d_isosurface darvo_image)
