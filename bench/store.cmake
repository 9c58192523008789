# Included from bench/CMakeLists.txt: the store update against a whole-file rewrite and a bare fsync.
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(bench_store ${CMAKE_CURRENT_LIST_DIR}/StoreBench.cpp)
target_link_libraries(bench_store PRIVATE dg_store benchmark::benchmark)
dg_warnings(bench_store)
