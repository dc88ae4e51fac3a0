target_link_libraries(${name} PRIVATE correlix_core correlix_testing)
target_compile_definitions(${name} PRIVATE CORRELIX_REFERENCE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/correlix_reference.py")
