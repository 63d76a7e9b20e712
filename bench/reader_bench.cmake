# Our analysis reader against a bare std::from_chars loop over the same record, in one run.
add_executable(reader_bench ${CMAKE_CURRENT_SOURCE_DIR}/reader_bench.cpp)
target_link_libraries(reader_bench PRIVATE gvx_records gvx_common benchmark::benchmark)
