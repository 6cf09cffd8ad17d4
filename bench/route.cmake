# One treatment by its real route in real time, on headless GL and the null renderer: per screen the
# worst entry frame, the steady frame, draw calls, textures and peak resident memory, with the
# surface-only program's peak measured in the same run.
# Run: build/release/bench/bench_route [--rounds N (default 5)] [--renderers gl,null]
if(TARGET molaroo_runner AND TARGET molaroo_autoplay)
  add_executable(bench_route ${CMAKE_CURRENT_LIST_DIR}/route/RouteBench.cpp)
  target_link_libraries(bench_route PRIVATE molaroo_runner molaroo_game eng benchmark::benchmark PkgConfig::RAPIDJSON)
  target_include_directories(bench_route PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(bench_route PRIVATE MOLAROO_BENCH_ASSETS="${MOLAROO_ASSET_DIR}"
                             MOLAROO_AUTOPLAY="$<TARGET_FILE:molaroo_autoplay>")
  add_dependencies(bench_route molaroo_assets molaroo molaroo_autoplay)
  molaroo_warnings(bench_route)
endif()
