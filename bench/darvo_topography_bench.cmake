target_link_libraries(${name} PRIVATE darvo_topography darvo_topography_compute darvo_topography_compute_testing darvo_topography_gl)
add_dependencies(${name} yrel_opengl32)
