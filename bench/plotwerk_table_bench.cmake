target_link_libraries(${name} PRIVATE plotwerk_table plotwerk_window plotwerk_module yrel_gdi yrel_win)
