# libFuzzer target for the map service's request reading: the query string,
# the WMS operations read from it, their layers checked against a catalogue,
# the exception report, and tile paths. The units under test are compiled
# into the target so that they carry the coverage instrumentation.
add_executable(wms_request_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/wms_request_fuzz.cpp
               ${CMAKE_SOURCE_DIR}/viewer/wms/parameters.cpp ${CMAKE_SOURCE_DIR}/viewer/wms/wmsrequest.cpp
               ${CMAKE_SOURCE_DIR}/viewer/wms/crs.cpp ${CMAKE_SOURCE_DIR}/viewer/wms/serviceerror.cpp
               ${CMAKE_SOURCE_DIR}/viewer/wms/xmltext.cpp ${CMAKE_SOURCE_DIR}/viewer/wms/catalogue.cpp
               ${CMAKE_SOURCE_DIR}/viewer/wms/tiles.cpp)
set_target_properties(wms_request_fuzz PROPERTIES AUTOMOC OFF)
target_link_libraries(wms_request_fuzz PRIVATE atacor_fuzz_engine)
target_compile_options(wms_request_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(wms_request_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
