# libFuzzer target for the colour palette reader. The units under test are
# compiled into the target so that they carry the coverage instrumentation.
add_executable(paleta_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/paleta_fuzz.cpp
                            ${CMAKE_SOURCE_DIR}/viewer/drawing/paleta.cpp
                            ${CMAKE_SOURCE_DIR}/common/texttools.cpp)
target_link_libraries(paleta_fuzz PRIVATE atacor_platform atacor_common)
target_compile_options(paleta_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(paleta_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
