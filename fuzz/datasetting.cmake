# libFuzzer target for the data-location setting (atacor.conf) and the data
# lookup that follows it.
add_executable(datasetting_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/datasetting_fuzz.cpp
                                ${CMAKE_SOURCE_DIR}/platform/datadirectory.cpp
                                ${CMAKE_SOURCE_DIR}/platform/files.cpp)
target_link_libraries(datasetting_fuzz PRIVATE atacor_platform atacor_common)
target_compile_options(datasetting_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(datasetting_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
