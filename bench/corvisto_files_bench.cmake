target_link_libraries(${name} PRIVATE corvisto_files corvisto_objects)
