# gvx sitelaw over a table of 10,000 measured events against wc -l reading it,
# and over 1,000 records against gvx info on the same records: whole
# processes, in interleaved rounds, in one run.
if(TARGET gvx)
  add_executable(sitelaw_bench ${CMAKE_CURRENT_SOURCE_DIR}/sitelaw_bench.cpp)
  target_link_libraries(sitelaw_bench PRIVATE benchmark::benchmark)
  target_include_directories(sitelaw_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(sitelaw_bench PRIVATE GVX_BIN_PATH="$<TARGET_FILE:gvx>"
                                                   EXAMPLE_RECORD="${CMAKE_SOURCE_DIR}/examples/quarry_blast_1024hz.gvx")
  add_dependencies(sitelaw_bench gvx)
endif()
