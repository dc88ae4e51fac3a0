# Links as the event benchmark does: the same program on the simulated instrument.
include(${CMAKE_CURRENT_SOURCE_DIR}/frontis_event_bench.cmake)
