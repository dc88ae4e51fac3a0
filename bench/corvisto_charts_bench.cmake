target_link_libraries(${name} PRIVATE corvisto_ui corvisto_charts darvo_topography)
