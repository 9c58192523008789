// Every listed wall shows its intact look from the creation pass on: the first renderer on the object or below.
#include <gtest/gtest.h>

#include "driving/duvarcarpma.hpp"
#include "platform/render/Renderer.hpp"
#include "tests/driving/WorldTestSupport.hpp"

namespace {

using WallLooks = worldtest::WorldTest;

TEST_F(WallLooks, ListedWallsStartIntactOnTheirFirstRendererOnly) {
    // No renderer here starts with duvar, so reading that name back shows that the component
    // changed the look.
    run("walls", R"(scene: walls
objects:
  - name: Walls
    components:
      - { type: duvarcarpma, normalduvar: duvar, duvar: [./Plain, ./Group] }
    children:
      - { name: Plain, components: [{ type: Renderer, material: kirikduvar }] }
      # No renderer of its own: the first one below it, depth first, is the wall's.
      - name: Group
        children:
          - name: Inner
            children: [{ name: Deep, components: [{ type: Renderer, material: catlakduvar }] }]
          - { name: Second, components: [{ type: Renderer, material: kirikduvar }] }
      - { name: NotListed, components: [{ type: Renderer, material: kirikduvar }] }
)");
    // No frame runs between run() and these reads, so the looks must be in place once the engine
    // has started.
    auto shown = [&](const char* path) { return get<platform::Renderer>(path).shownMaterial()->name(); };
    EXPECT_EQ(shown("/Walls/Plain"), "duvar");
    EXPECT_EQ(shown("/Walls/Group/Inner/Deep"), "duvar");
    // Inner has no renderer, so the depth-first search goes on down to Deep and ends there. A
    // breadth-first search would meet Second first and change it instead.
    EXPECT_EQ(shown("/Walls/Group/Second"), "kirikduvar");
    EXPECT_EQ(shown("/Walls/NotListed"), "kirikduvar");
}

}  // namespace
