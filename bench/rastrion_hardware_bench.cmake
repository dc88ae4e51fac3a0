target_link_libraries(${name} PRIVATE rastrion_hardware ketra_doubles yrel_com_testing yrel_instrument yrel_instrument_install)
target_compile_definitions(${name} PRIVATE KETRA_SERVER_PATH="$<TARGET_FILE:ketra>")
add_dependencies(${name} ketra)
