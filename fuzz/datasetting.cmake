# libFuzzer target for the data-location setting (atacor.conf): the reader of
# its lines and the message that names it.
add_executable(datasetting_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/datasetting_fuzz.cpp
                                ${CMAKE_SOURCE_DIR}/viewer/location/datadirectory.cpp)
target_link_libraries(datasetting_fuzz PRIVATE atacor_platform atacor_common)
target_compile_options(datasetting_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(datasetting_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
