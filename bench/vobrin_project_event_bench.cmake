target_link_libraries(${name} PRIVATE vobrin_host yrel_atl)
yrel_resources(${name} ${PROJECT_SOURCE_DIR}/automation/Vobrin.rc)
