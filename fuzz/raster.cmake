# libFuzzer targets for the TIFF raster reader and the two table readers. The
# units under test are compiled into each target so that they carry the
# coverage instrumentation.
foreach(target tiff_fuzz zone_table_fuzz comuna_table_fuzz)
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}.cpp
                           ${CMAKE_SOURCE_DIR}/viewer/query/tiff.cpp
                           ${CMAKE_SOURCE_DIR}/viewer/query/tables.cpp
                           ${CMAKE_SOURCE_DIR}/common/texttools.cpp)
  target_link_libraries(${target} PRIVATE atacor_platform atacor_common)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
