# gvx report of the raw view of a 32768-sample record against a bare QtGui
# program writing the frame and the same four traces to a 600 dpi PDF: whole
# processes, side by side, in one run.
if(TARGET gvx-report)
  add_executable(report_bare_pdf ${CMAKE_CURRENT_SOURCE_DIR}/report_bare_pdf.cpp)
  target_link_libraries(report_bare_pdf PRIVATE Qt6::Gui)
  add_executable(report_bench ${CMAKE_CURRENT_SOURCE_DIR}/report_bench.cpp)
  target_link_libraries(report_bench PRIVATE benchmark::benchmark)
  target_include_directories(report_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(report_bench PRIVATE GVX_BIN_PATH="$<TARGET_FILE:gvx>"
                                                  BARE_PDF_PATH="$<TARGET_FILE:report_bare_pdf>")
  add_dependencies(report_bench gvx gvx-report report_bare_pdf)
endif()
