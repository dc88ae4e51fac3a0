target_link_libraries(${name} PRIVATE vobrin_hardware yrel_atl yrel_com_testing yrel_instrument yrel_instrument_install)
target_compile_definitions(${name} PRIVATE KETRA_SERVER_PATH="$<TARGET_FILE:ketra>")
yrel_resources(${name} ${PROJECT_SOURCE_DIR}/automation/Vobrin.rc)
add_dependencies(${name} ketra)
