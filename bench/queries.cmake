# atacor-cli batch's work: zone, comuna and raster value of 100,000 points.
add_executable(queries_bench ${CMAKE_CURRENT_SOURCE_DIR}/queries_bench.cpp)
target_link_libraries(queries_bench PRIVATE atacor_batch atacor_report atacor_query atacor_fixtures benchmark::benchmark)
