target_link_libraries(${name} PRIVATE rastrion_destinations darvo_image)
