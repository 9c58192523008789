# Included from bench/CMakeLists.txt: a drawn frame of a 1,000-object scene at 1280 × 720, off-screen (EGL).
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(bench_render PRIVATE dg_render benchmark::benchmark)
dg_warnings(bench_render)

# A frame of the real driving scene, with the game's behaviours, off-screen.
add_executable(bench_game_frame ${CMAKE_CURRENT_LIST_DIR}/GameFrameBench.cpp)
target_link_libraries(bench_game_frame PRIVATE dg_game dg_script benchmark::benchmark)
target_compile_definitions(bench_game_frame PRIVATE DG_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
dg_warnings(bench_game_frame)
