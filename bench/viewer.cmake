# The main window's full redraw, region loading and start-up on the sample data.
if(ATACOR_GUI)
  add_executable(viewer_bench ${CMAKE_CURRENT_SOURCE_DIR}/viewer_bench.cpp)
  target_link_libraries(viewer_bench PRIVATE atacor_mapview atacor_qt_canvas Qt6::Gui benchmark::benchmark)
  # Where the sample_data target writes the data set; an argument or
  # ATACOR_SAMPLE_DIR overrides it.
  target_compile_definitions(viewer_bench PRIVATE ATACOR_DEFAULT_SAMPLE_DIR="${CMAKE_BINARY_DIR}/data/sample")
endif()
