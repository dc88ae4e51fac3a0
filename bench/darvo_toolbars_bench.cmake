target_link_libraries(${name} PRIVATE darvo_toolbars_testing darvo_toolbars_bars darvo_toolbars)
