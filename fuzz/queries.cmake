# libFuzzer targets for the help index, the help-topic RTF reader, the TAA
# arc-name reader and the list dialog's sort and jump. The units under test are
# compiled into each target so that they carry the coverage instrumentation.
set(queries_fuzz_units ${CMAKE_SOURCE_DIR}/viewer/query/helpindex.cpp ${CMAKE_SOURCE_DIR}/viewer/query/rtfreader.cpp
                       ${CMAKE_SOURCE_DIR}/viewer/query/selectionlist.cpp ${CMAKE_SOURCE_DIR}/common/texttools.cpp)
foreach(target helpindex_fuzz rtfreader_fuzz selectionlist_fuzz)
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}.cpp ${queries_fuzz_units})
  target_link_libraries(${target} PRIVATE atacor_platform atacor_common)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
