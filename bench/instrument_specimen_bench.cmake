target_link_libraries(${name} PRIVATE yrel_instrument)
