# The raw view drawn through the canvas into an image, against bare QPainter polylines, in one run.
if(TARGET gvx_canvas_qt)
  add_executable(draw_bench ${CMAKE_CURRENT_SOURCE_DIR}/draw_bench.cpp)
  target_link_libraries(draw_bench PRIVATE gvx_views gvx_canvas_qt benchmark::benchmark Qt6::Gui)
endif()
