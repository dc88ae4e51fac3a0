find_package(SQLite3 REQUIRED)
target_link_libraries(${name} PRIVATE vobrin_host yrel_atl yrel_com_testing yrel_instrument yrel_instrument_install
                      corvisto_testing SQLite::SQLite3)
target_compile_definitions(${name} PRIVATE KETRA_SERVER_PATH="$<TARGET_FILE:ketra>"
                           RASTRION_SERVER_PATH="$<TARGET_FILE:rastrion>" DARVO_SERVER_PATH="$<TARGET_FILE:darvo>"
                           STATIVO_SERVER_PATH="$<TARGET_FILE:stativo>")
yrel_resources(${name} ${PROJECT_SOURCE_DIR}/automation/Vobrin.rc)
add_dependencies(${name} ketra rastrion darvo stativo instrument_files)
