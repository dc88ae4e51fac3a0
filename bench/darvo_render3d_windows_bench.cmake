target_link_libraries(${name} PRIVATE darvo_render3d_windows darvo_render3d_stages darvo_render3d_com darvo_render3d_direct3d yrel_d3d darvo_image)
add_dependencies(${name} yrel_opengl32 yrel_d3d8 yrel_ddraw)
