target_link_libraries(${name} PRIVATE darvo_topography)
