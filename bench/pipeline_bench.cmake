# The whole per-record work of the analysis window (load, every command, every
# file) on a 32768-sample record, with the share of each command.
add_executable(pipeline_bench ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_bench.cpp)
target_link_libraries(pipeline_bench PRIVATE gvx_analyses gvx_dsp gvx_records gvx_common benchmark::benchmark)
