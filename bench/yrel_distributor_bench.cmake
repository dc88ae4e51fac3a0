target_link_libraries(${name} PRIVATE yrel_distributor_testing)
