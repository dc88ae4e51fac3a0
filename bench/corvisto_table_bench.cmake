target_link_libraries(${name} PRIVATE corvisto_ui corvisto_objects corvisto_data)
