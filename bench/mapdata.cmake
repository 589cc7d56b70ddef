# PolygonAt and coverage drawing, each beside the same work done the plain way.
if(TARGET atacor_qt_canvas)
  add_executable(mapdata_bench ${CMAKE_CURRENT_SOURCE_DIR}/mapdata_bench.cpp)
  target_link_libraries(mapdata_bench PRIVATE atacor_mapdata atacor_fixtures atacor_qt_canvas Qt6::Gui
                        benchmark::benchmark)
endif()
