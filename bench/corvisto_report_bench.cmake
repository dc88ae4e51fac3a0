target_link_libraries(${name} PRIVATE corvisto_report)
