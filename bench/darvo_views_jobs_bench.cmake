target_link_libraries(${name} PRIVATE darvo_views_jobs darvo_overlay darvo_image)
