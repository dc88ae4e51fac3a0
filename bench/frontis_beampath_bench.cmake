target_link_libraries(${name} PRIVATE frontis_testing vobrin_doubles corvisto_testing darvo_session_testing
                      yrel_distributor yrel_distributor_testing yrel_com_testing yrel_test_main yrel_atl yrel_win
                      yrel_registry yrel_instrument yrel_instrument_install)
target_compile_definitions(${name} PRIVATE FRONTIS_SERVER_PATH="$<TARGET_FILE:frontis>"
                           VOBRIN_SERVER_PATH="$<TARGET_FILE:vobrin>" KETRA_SERVER_PATH="$<TARGET_FILE:ketra>"
                           RASTRION_SERVER_PATH="$<TARGET_FILE:rastrion>" DARVO_SERVER_PATH="$<TARGET_FILE:darvo>"
                           STATIVO_SERVER_PATH="$<TARGET_FILE:stativo>" DYEDB_SERVER_PATH="$<TARGET_FILE:DyeDatabase>")
add_dependencies(${name} frontis vobrin ketra rastrion darvo stativo DyeDatabase instrument_files)
