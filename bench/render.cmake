# Included from bench/CMakeLists.txt: a drawn frame of a 1,000-object scene at 1280 × 720, off-screen (EGL).
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(bench_render PRIVATE dg_render benchmark::benchmark)
dg_warnings(bench_render)
