target_link_libraries(${name} PRIVATE rastrion_jobs rastrion_setup rastrion_destinations darvo_image yrel_instrument)
