# The main window's full redraw, region loading and start-up on the sample data,
# and the zoom series against the plain QPainter peer.
if(ATACOR_GUI)
  add_executable(viewer_bench ${CMAKE_CURRENT_SOURCE_DIR}/viewer_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/plain_painter.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/synthetic_region.cpp)
  target_link_libraries(viewer_bench PRIVATE atacor_mapview atacor_qt_canvas atacor_formats atacor_fixtures Qt6::Gui
                                             benchmark::benchmark)
  # Where the sample_data target writes the data set; an argument or
  # ATACOR_SAMPLE_DIR overrides it.
  target_compile_definitions(viewer_bench PRIVATE ATACOR_DEFAULT_SAMPLE_DIR="${CMAKE_BINARY_DIR}/data/sample")
endif()
