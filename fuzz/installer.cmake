# libFuzzer targets for the installer: the INSTALL.DAT reader (settings and
# the record passes' line reading) and the record splitter (bracketed fields,
# copy specifications, placeholder substitution, patterns and system paths).
foreach(target installdat records)
  add_executable(${target}_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/${target}_fuzz.cpp
                                ${CMAKE_SOURCE_DIR}/installer/installdat.cpp
                                ${CMAKE_SOURCE_DIR}/installer/procedure.cpp
                                ${CMAKE_SOURCE_DIR}/installer/configfiles.cpp
                                ${CMAKE_SOURCE_DIR}/installer/preflight.cpp
                                ${CMAKE_SOURCE_DIR}/installer/menuentry.cpp
                                ${CMAKE_SOURCE_DIR}/installer/dialogrules.cpp
                                ${CMAKE_SOURCE_DIR}/common/texttools.cpp)
  target_link_libraries(${target}_fuzz PRIVATE atacor_platform atacor_zip atacor_common)
  target_compile_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
