# The readers under test are compiled once more into an instrumented library
# (coverage for libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer), so
# every target explores the engine's own branches, not only its entry points.
# The engine's comparisons are not traced (only the targets' own are): that
# tracing halves the speed of every target, and the seeds already hold the
# magic numbers and tags the readers look for.
file(GLOB fuzz_engine_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/common/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/*.cpp
     ${CMAKE_SOURCE_DIR}/viewer/drawing/*.cpp
     ${CMAKE_SOURCE_DIR}/viewer/mapdata/*.cpp
     ${CMAKE_SOURCE_DIR}/viewer/crop/*.cpp)
list(APPEND fuzz_engine_sources
     ${CMAKE_SOURCE_DIR}/viewer/raster/tiff.cpp ${CMAKE_SOURCE_DIR}/viewer/query/tables.cpp
     ${CMAKE_SOURCE_DIR}/viewer/query/pointquery.cpp
     ${CMAKE_SOURCE_DIR}/viewer/help/helpindex.cpp ${CMAKE_SOURCE_DIR}/viewer/report/rtfreader.cpp
     ${CMAKE_SOURCE_DIR}/viewer/search/selectionlist.cpp ${CMAKE_SOURCE_DIR}/viewer/search/placesearch.cpp)
set(fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
add_library(atacor_fuzz_engine STATIC ${fuzz_engine_sources})
set_target_properties(atacor_fuzz_engine PROPERTIES AUTOMOC OFF)
target_compile_options(atacor_fuzz_engine PRIVATE -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp ${fuzz_flags})

# One target per <name>_fuzz.cpp that no other fuzz/*.cmake declares; its
# seed corpus lives in corpus/<name>/. The fixtures library gives the targets
# the memory streams and scratch files that their inputs are handed in.
file(GLOB fuzz_target_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
foreach(source ${fuzz_target_sources})
  get_filename_component(target ${source} NAME_WE)
  if(TARGET ${target})
    continue()
  endif()
  add_executable(${target} ${source})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${target} PRIVATE atacor_fuzz_engine atacor_fixtures)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer ${fuzz_flags})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer ${fuzz_flags})
endforeach()
