# atacor-fields on 10,000 parcels of the sample data, and the covered cells of a
# big field (see fields_bench.cpp).
if(TARGET atacor-fields)
  add_executable(fields_bench ${CMAKE_CURRENT_SOURCE_DIR}/fields_bench.cpp)
  target_link_libraries(fields_bench PRIVATE atacor_fields GDAL::GDAL benchmark::benchmark)
  target_compile_definitions(fields_bench PRIVATE ATACOR_DEFAULT_SAMPLE_DIR="${CMAKE_BINARY_DIR}/data/sample"
                             ATACOR_FIELDS="$<TARGET_FILE:atacor-fields>")
  add_dependencies(fields_bench atacor-fields)
endif()
