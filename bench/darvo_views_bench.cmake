target_link_libraries(${name} PRIVATE darvo_views_window darvo_display_engine)
