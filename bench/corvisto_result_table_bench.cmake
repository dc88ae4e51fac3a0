target_link_libraries(${name} PRIVATE corvisto_ui corvisto_objects corvisto_data darvo_foundation)
add_dependencies(${name} corvisto_packed_databases)
yrel_resources(${name} ${CMAKE_BINARY_DIR}/fcs/display/Corvisto.rc)
