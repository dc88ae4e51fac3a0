target_link_libraries(${name} PRIVATE darvo_calc darvo_calc_testing)
target_compile_definitions(${name} PRIVATE DARVO_CALC_REFERENCE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/darvo_calc_reference.py")
