# Region loading in the engine, and the main window from a click on a region
# to its map painted (see region_bench.cpp).
if(ATACOR_GUI)
  add_executable(region_bench ${CMAKE_CURRENT_SOURCE_DIR}/region_bench.cpp)
  target_link_libraries(region_bench PRIVATE atacor_shell atacor_query Qt6::Test benchmark::benchmark)
  # Where the sample_data target writes the data set; an argument or
  # ATACOR_SAMPLE_DIR overrides it.
  target_compile_definitions(region_bench PRIVATE ATACOR_DEFAULT_SAMPLE_DIR="${CMAKE_BINARY_DIR}/data/sample")
endif()
