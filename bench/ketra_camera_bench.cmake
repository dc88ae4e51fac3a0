target_link_libraries(${name} PRIVATE ketra_microscope ketra_link ketra_testing)
add_dependencies(${name} yrel_simcam)
