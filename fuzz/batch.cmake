# libFuzzer target for the batch input reader (BatchStream). The units under
# test are compiled into the target so that they carry the instrumentation.
add_executable(batchstream_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/batchstream_fuzz.cpp
                                ${CMAKE_SOURCE_DIR}/viewer/batch/batchstream.cpp
                                ${CMAKE_SOURCE_DIR}/viewer/batch/batchrows.cpp
                                ${CMAKE_SOURCE_DIR}/common/printfnumbers.cpp)
target_link_libraries(batchstream_fuzz PRIVATE atacor_batch)
target_compile_options(batchstream_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(batchstream_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
