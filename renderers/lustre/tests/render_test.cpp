#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "lustre_fixture.h"
#include "renderer_testsupport/golden_image.h"

namespace lustre_test {
namespace {

const float kOrigin[3] = {0, 0, 0};

void Dump(const char* name, const std::vector<uint32_t>& pixels, int w, int h) {
  if (!std::getenv("LUSTRE_DUMP")) return;
  std::vector<uint32_t> opaque(pixels);
  for (auto& p : opaque) p |= 0xFF000000u;
  imaging::Image* image = imaging::CreateImage(w, h, "BGRA", opaque.data());
  imaging::WriteImage(image, (std::string("/tmp/x/") + name + ".png").c_str());
  imaging::DestroyImages(image);
}

class RenderTest : public LustreTest {};

TEST_F(RenderTest, PhongSphereSmoke) {
  Start(64, 64, 0);
  SceneBuilder b;
  b.AddSphere(2.0f, kOrigin, Material(0.8f, 0.2f, 0.2f));
  b.AddLight(0, 5, -10);
  PX_SCENE& scene = b.Build(64, 64);
  ASSERT_EQ(ri_.riLoadScene(&scene), 1);
  ASSERT_EQ(ri_.riRenderScene(&scene), 1);
  auto c = Colour();
  Dump("phong", c, 64, 64);
  auto d = Read(PX_BUFFER_DEPTH, 64, 64);
  for (int x : {10, 20, 32, 44}) printf("x=%d col=%08x depth=%08x\n", x, c[32 * 64 + x], d[32 * 64 + x]);
}

}  // namespace
}  // namespace lustre_test
