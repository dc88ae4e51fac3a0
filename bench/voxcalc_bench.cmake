target_link_libraries(${name} PRIVATE voxcalc_core vobrin_doubles)
