// Display list of a large frame: build and frame times of the mesh's picture
// on Mesa's software renderer, in an offscreen window of a private X server.
//
// The frame: 62 bays of 4 m and 16 storeys of 3 m, 2,000 members (1,008
// columns, 992 beams) on 1,071 nodes, every tenth member an output member,
// node results present and the deformed shape shown. Reported: the time to
// compile the list (with its execution, as the first paint after a change
// does), the time to draw a frame from the compiled list, and the time of a
// stage step (rebuild and draw), for the default picture, without the
// number labels, and for the wire-frame alone.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <vector>

#include "testkit/glharness.h"
#include "viewer/scene/bitmap_glyphs.h"
#include "viewer/scene/mesh.h"

namespace {

constexpr int kBays = 62;
constexpr int kStoreys = 16;

void FillFrame(CMesh3d& mesh) {
  const float w = kBays * 4000.0f, h = kStoreys * 3000.0f;
  const float scale = 3.0f / std::max(w, h);
  for (int s = 0; s <= kStoreys; ++s)
    for (int b = 0; b <= kBays; ++b)
      mesh.nodes.Add(new CNodeRecord((b * 4000.0f - w / 2) * scale, (s * 3000.0f - h / 2) * scale, 0.0f));
  auto node = [](int b, int s) { return s * (kBays + 1) + b; };
  int number = 0;
  auto add = [&](int a, int c) {
    auto* m = new CMemberRecord(a, c);
    m->SetMemberNumber(++number);
    mesh.members.Add(m);
    if (number % 10 == 0) mesh.output_members.Add(new CIntCell(number));
  };
  for (int s = 0; s < kStoreys; ++s) {
    for (int b = 0; b <= kBays; ++b) add(node(b, s), node(b, s + 1));
    for (int b = 0; b < kBays; ++b) add(node(b, s + 1), node(b + 1, s + 1));
  }
  for (int i = 0; i < mesh.nodes.GetSize(); ++i) {
    auto* r = new CNodeResult();
    r->SetDisplacements(0.02f * mesh.nodes[i]->GetY(), -0.001f, 0, 0);
    mesh.node_results.Add(r);
  }
  mesh.node_results.Add(new CNodeResult());
  mesh.node_results.Add(new CNodeResult());
  auto* sc = new CStageControl("BENCH");
  sc->SetStagesRead(1);
  sc->SetStageCount(10);
  mesh.stage_control.Add(sc);
  mesh.SetStructureType(5);
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Time(kxtest::GlContext& gl, CMesh3d& mesh) {
  using clock = std::chrono::steady_clock;
  // Warm-up: the first build also compiles the driver's shaders.
  mesh.SetDirty(1);
  gl.Clear();
  mesh.RenderDisplayList();
  glFinish();

  const int builds = 10;
  auto t0 = clock::now();
  for (int i = 0; i < builds; ++i) {
    mesh.SetDirty(1);
    mesh.BuildDisplayList();
    glFinish();
  }
  const double build = Ms(clock::now() - t0) / builds;

  const int frames = 20;
  t0 = clock::now();
  for (int i = 0; i < frames; ++i) {
    gl.Clear();
    mesh.RenderDisplayList();
    glFinish();
  }
  const double frame = Ms(clock::now() - t0) / frames;

  t0 = clock::now();
  for (int i = 0; i < builds; ++i) {
    mesh.NextStage();
    gl.Clear();
    mesh.RenderDisplayList();
    glFinish();
  }
  const double step = Ms(clock::now() - t0) / builds;

  std::printf("  display-list build (compile and execute): %8.2f ms\n", build);
  std::printf("  frame from the compiled list:             %8.2f ms\n", frame);
  std::printf("  stage step (rebuild and frame):           %8.2f ms\n", step);
}

// The picture drawn once with the labels from the glyph atlas and once with
// glBitmap: the number of pixels in which they differ.
long DifferingPixels(kxtest::GlContext& gl, CMesh3d& mesh) {
  auto draw = [&] {
    mesh.SetDirty(1);
    gl.Clear();
    mesh.RenderDisplayList();
    glFinish();
    std::vector<unsigned char> px(static_cast<size_t>(gl.width()) * gl.height() * 4);
    glReadPixels(0, 0, gl.width(), gl.height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  };
  const std::vector<unsigned char> quads = draw();
  scene::SetBitmapGlyphsEnabled(false);
  const std::vector<unsigned char> bitmaps = draw();
  scene::SetBitmapGlyphsEnabled(true);
  long n = 0;
  for (size_t i = 0; i < quads.size(); i += 4)
    if (quads[i] != bitmaps[i] || quads[i + 1] != bitmaps[i + 1] || quads[i + 2] != bitmaps[i + 2]) ++n;
  return n;
}

}  // namespace

int main() {
  kxtest::GlContext gl(1024, 768);
  if (!gl.ok()) {
    std::fprintf(stderr, "no GL context: %s\n", gl.error().c_str());
    return 1;
  }
  // The frame fills the window, as the view zoomed onto it would show it.
  gl.Ortho(-1.6, 1.6, -1.2, 1.2, -20, 20);
  CMesh3d mesh;
  FillFrame(mesh);
  if (mesh.ShowDeformedShape(1) != 1) return 1;
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("frame: %d members, %d nodes\n", mesh.GetMemberCount(), mesh.GetNodeCount());

  // The default picture (wire-frame, joints, node and member numbers), then
  // the wire-frame alone.
  std::printf("default picture (members, joints, node and member numbers):\n");
  Time(gl, mesh);
  std::printf("  the same with glBitmap text:\n");
  scene::SetBitmapGlyphsEnabled(false);
  Time(gl, mesh);
  scene::SetBitmapGlyphsEnabled(true);
  std::printf("  pixels that differ between the two:        %8ld\n", DifferingPixels(gl, mesh));
  mesh.show_node_numbers = mesh.show_member_numbers = 0;
  std::printf("members and joints, no numbers:\n");
  Time(gl, mesh);
  mesh.show_joints = 0;
  std::printf("wire-frame alone:\n");
  Time(gl, mesh);
  if (const char* shot = std::getenv("KX_BENCH_SHOT")) gl.Save(shot);
  return glGetError() == GL_NO_ERROR ? 0 : 1;
}
