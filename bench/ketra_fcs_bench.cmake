target_link_libraries(${name} PRIVATE ketra_fcs ketra_testing correlix_testing yrel_com_testing)
target_compile_definitions(${name} PRIVATE CORRELIX_SERVER_PATH="$<TARGET_FILE:Correlix>")
add_dependencies(${name} Correlix)
