target_link_libraries(${name} PRIVATE fluxpanel_core yrel_atl yrel_com_testing yrel_registry yrel_test_main
                      yrel_instrument yrel_instrument_install)
target_compile_definitions(${name} PRIVATE CORVISTO_SERVER_PATH="$<TARGET_FILE:corvisto>"
                           OUTSIDE_CONTROLS_PATH="$<TARGET_FILE:yrel_outside_controls>"
                           KETRA_SERVER_PATH="$<TARGET_FILE:ketra>" CORRELIX_SERVER_PATH="$<TARGET_FILE:Correlix>")
yrel_resources(${name} ${PROJECT_SOURCE_DIR}/fcs/methodui/Fluxpanel.rc)
add_dependencies(${name} corvisto Correlix yrel_outside_controls ketra instrument_files)
