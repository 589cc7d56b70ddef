# libFuzzer target for the symbol file reader and the fitted symbol drawing.
# The unit under test is compiled into the target so that it carries the
# coverage instrumentation.
add_executable(simbolos_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/simbolos_fuzz.cpp
                             ${CMAKE_SOURCE_DIR}/viewer/drawing/simbolos.cpp)
target_link_libraries(simbolos_fuzz PRIVATE atacor_platform atacor_common)
target_compile_options(simbolos_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(simbolos_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
