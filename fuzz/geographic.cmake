# libFuzzer target for the coordinate dialog's notations (typed angles and
# the choice between degrees, kilometres and metres). The units under test are
# compiled into the target so that they carry the coverage instrumentation.
find_package(PROJ REQUIRED CONFIG)
add_executable(typedcoordinates_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/typedcoordinates_fuzz.cpp
                                     ${CMAKE_SOURCE_DIR}/viewer/query/geographic.cpp
                                     ${CMAKE_SOURCE_DIR}/viewer/query/typedcoordinates.cpp
                                     ${CMAKE_SOURCE_DIR}/common/numbers.cpp)
target_link_libraries(typedcoordinates_fuzz PRIVATE PROJ::proj)
target_compile_options(typedcoordinates_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(typedcoordinates_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
