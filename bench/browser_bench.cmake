# gvx list over 10,000 records against head reading their seven header lines,
# and the browser window listing the same folder against gvx list, in one run.
if(TARGET gvx_browser_window AND TARGET gvx)
  add_executable(browser_bench ${CMAKE_CURRENT_SOURCE_DIR}/browser_bench.cpp)
  target_link_libraries(browser_bench PRIVATE gvx_browser_window Qt6::Widgets benchmark::benchmark)
  target_compile_definitions(browser_bench PRIVATE GVX_BIN="$<TARGET_FILE:gvx>")
  add_dependencies(browser_bench gvx)
endif()
