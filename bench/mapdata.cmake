# PolygonAt and coverage drawing, each beside the same work done the plain way.
if(ATACOR_GUI)
  add_executable(mapdata_bench ${CMAKE_CURRENT_SOURCE_DIR}/mapdata_bench.cpp)
  target_link_libraries(mapdata_bench PRIVATE atacor_mapdata atacor_fixtures atacor_qt_canvas Qt6::Gui
                        benchmark::benchmark)
  # Where the sample_data target writes the data set (for the lookups on
  # region "Chile"); ATACOR_SAMPLE_DIR overrides it.
  target_compile_definitions(mapdata_bench PRIVATE ATACOR_DEFAULT_SAMPLE_DIR="${CMAKE_BINARY_DIR}/data/sample")
endif()
