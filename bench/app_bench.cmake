# The analysis window's load of a record to its raw view, against the reader plus a bare image, in one run.
if(TARGET gvx_app_window)
  add_executable(app_bench ${CMAKE_CURRENT_SOURCE_DIR}/app_bench.cpp)
  target_link_libraries(app_bench PRIVATE gvx_app_window benchmark::benchmark)
  target_compile_definitions(app_bench PRIVATE GVX_EXAMPLES_DEFAULT="${CMAKE_SOURCE_DIR}/examples")
endif()
