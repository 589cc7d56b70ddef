# Fuzz targets of the map engine readers. Configure with
#   -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DATACOR_SANITIZE=ON
# so the libraries are instrumented as well as the targets.
foreach(target arclayer pointlayer annotlayer mapfile)
  add_executable(${target}_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/${target}_fuzz.cpp)
  target_compile_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target}_fuzz PRIVATE atacor_mapdata)
endforeach()
