target_link_libraries(${name} PRIVATE ketra_link ketra_interfaces ketra_core yrel_instrument)
