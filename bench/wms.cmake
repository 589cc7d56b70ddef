# The map service in its own process (no transport) on the sample data, and
# the load benchmark over HTTP and FastCGI against MapServer (wms_load.py,
# run by the wms_load target; it needs wrk, and nginx, cgi-mapserver and
# spawn-fcgi for the FastCGI and peer runs).
if(ATACOR_GUI AND TARGET atacor_wms)
  add_executable(wms_bench ${CMAKE_CURRENT_SOURCE_DIR}/wms_bench.cpp)
  target_link_libraries(wms_bench PRIVATE atacor_wms atacor_qt_canvas Qt6::Gui benchmark::benchmark)
  target_compile_definitions(wms_bench PRIVATE ATACOR_DEFAULT_SAMPLE_DIR="${CMAKE_BINARY_DIR}/data/sample")
  find_program(ATACOR_BENCH_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_custom_target(wms_load
    COMMAND ${ATACOR_BENCH_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/wms_load.py --wms $<TARGET_FILE:atacor-wms>
            --data ${CMAKE_BINARY_DIR}/data/sample
    DEPENDS atacor-wms USES_TERMINAL VERBATIM)
endif()
