target_link_libraries(${name} PRIVATE yrel_vba yrel_atl yrel_com)
