# ValueAt of the raster: a file opened for each lookup against one open session.
add_executable(raster_bench ${CMAKE_CURRENT_SOURCE_DIR}/raster_bench.cpp)
target_link_libraries(raster_bench PRIVATE atacor_query atacor_fixtures benchmark::benchmark)
