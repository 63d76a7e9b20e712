# One delay-scatter trial against the bare multiply-adds it is made of, in one run.
add_executable(scatter_bench ${CMAKE_CURRENT_SOURCE_DIR}/scatter_bench.cpp)
target_link_libraries(scatter_bench PRIVATE gvx_scatter benchmark::benchmark)
