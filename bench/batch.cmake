# atacor-cli batch on the sample data: its parts in the process, and whole
# runs beside gdallocationinfo on the same points (see batch_bench.cpp).
add_executable(batch_bench ${CMAKE_CURRENT_SOURCE_DIR}/batch_bench.cpp)
target_link_libraries(batch_bench PRIVATE atacor_batch atacor_report benchmark::benchmark)
target_compile_definitions(batch_bench PRIVATE ATACOR_DEFAULT_SAMPLE_DIR="${CMAKE_BINARY_DIR}/data/sample"
                           ATACOR_CLI="$<TARGET_FILE:atacor-cli>")
add_dependencies(batch_bench atacor-cli)
