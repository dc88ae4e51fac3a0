target_link_libraries(${name} PRIVATE darvo_volume darvo_toolbars_volume)
