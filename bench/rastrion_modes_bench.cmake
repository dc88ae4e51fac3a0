target_link_libraries(${name} PRIVATE rastrion_jobs rastrion_setup)
