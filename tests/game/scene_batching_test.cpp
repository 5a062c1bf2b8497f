// What the real game scene gives the renderer to batch: objects that look alike share a
// mesh and a material, so they cost one draw call together rather than one each.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/render.h"
#include "play.h"
#include "support/temp_dir.h"

namespace {

using game_test::Play;

TEST(SceneBatching, TheBasesStoneBlocksShareOneMeshAndMaterial) {
  mb::test::TempDir dir;
  Play play(dir.path());
  play.run("wait 2.5\n");
  std::map<std::string, int> count;
  std::set<const mb::Mesh*> meshes;
  std::set<const mb::Material*> materials;
  for (mb::MeshRenderer* r : play.session().engine().scenes().findObjectsOfType<mb::MeshRenderer>()) {
    const std::string& name = r->gameObject().name();
    if (name != "Wall" && name != "Merlon") continue;
    ++count[name];
    meshes.insert(r->mesh().get());
    materials.insert(r->material().get());
  }
  EXPECT_EQ(count["Wall"], 1);
  EXPECT_EQ(count["Merlon"], 6);
  EXPECT_EQ(meshes.size(), 1u) << "every block one mesh: one batch for the wall and its merlons";
  EXPECT_EQ(materials.size(), 1u);
}

}  // namespace
