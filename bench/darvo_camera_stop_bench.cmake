target_link_libraries(${name} PRIVATE darvo_session darvo_camera_testing)
