target_link_libraries(${name} PRIVATE plotwerk_window plotwerk_render plotwerk_model plotwerk_module yrel_gdi yrel_win)
