# gvx report --season over 200 generated records with three rules against gvx
# check on the same records and rules (same -j), whole processes in
# interleaved rounds; and the report's peak memory at 50 and at 200 records.
if(TARGET gvx-report)
  add_executable(blastreport_bench ${CMAKE_CURRENT_SOURCE_DIR}/blastreport_bench.cpp)
  target_link_libraries(blastreport_bench PRIVATE benchmark::benchmark)
  target_include_directories(blastreport_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(blastreport_bench PRIVATE GVX_BIN_PATH="$<TARGET_FILE:gvx>")
  add_dependencies(blastreport_bench gvx gvx-report)
endif()
