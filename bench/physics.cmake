# Included from bench/CMakeLists.txt: one physics step of a car (ours against Bullet's own raycast vehicle as a
# reference, in the same run) and a 60 s headless drive against real time.
find_library(DG_BULLET_DYNAMICS_F64 BulletDynamics-float64)
find_library(DG_BULLET_COLLISION_F64 BulletCollision-float64)
find_library(DG_BULLET_MATH_F64 LinearMath-float64)
add_executable(bench_physics ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp)
# The reference vehicle is built on the library directly, with the precision the physics module uses.
target_include_directories(bench_physics SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
if(DG_BULLET_DYNAMICS_F64 AND DG_BULLET_COLLISION_F64 AND DG_BULLET_MATH_F64)
  target_compile_definitions(bench_physics PRIVATE BT_USE_DOUBLE_PRECISION)
  target_link_libraries(bench_physics PRIVATE ${DG_BULLET_DYNAMICS_F64} ${DG_BULLET_COLLISION_F64} ${DG_BULLET_MATH_F64})
else()
  target_link_libraries(bench_physics PRIVATE ${BULLET_LIBRARIES})
endif()
target_link_libraries(bench_physics PRIVATE dg_game benchmark::benchmark)
target_compile_definitions(bench_physics PRIVATE DG_SCENES_DIR="${CMAKE_SOURCE_DIR}/scenes")
dg_warnings(bench_physics)
