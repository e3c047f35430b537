// Pelix on a job made by the engine, as the user meets it: opening (the
// loader and the first picture), a stage step of the frame edition (read the
// stage file, parse it, rebuild the display list, draw) with the node and
// member numbers on and off, the switch to the 2-D deformed frame and a step
// in it; offscreen, on Mesa's software renderer, in a 1280 x 960 window.
//
//   viewer_step_bench <job folder>
//
// The folder is one that `viewer_load_bench --large <folder>` has made (a
// 2,000-member, 50-stage frame); any frame-edition job with a KOLVEX.JOB
// will do.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testkit/glharness.h"
#include "viewer/data/result_reader.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/result_family.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Figures {
  double mean = 0, worst = 0, best = 1e30;
  int n = 0;
  void add(double t) {
    mean += t;
    worst = std::max(worst, t);
    best = std::min(best, t);
    ++n;
  }
  void print(const char* what) const {
    std::printf("%-44s %8.1f ms mean, %.1f best, %.1f worst (%d)\n", what, n ? mean / n : 0.0, best, worst, n);
  }
};

void Paint(kxtest::GlContext& gl, CMesh3d& mesh) {
  gl.Clear();
  mesh.RenderDisplayList();
  glFinish();
}

// One stage step: the stage's file read into the mesh, then the picture.
double Step(kxtest::GlContext& gl, CMesh3d& mesh, int index) {
  const auto t0 = Clock::now();
  mesh.current_stage_index = index;
  if (CStageControl* sc = mesh.StageControl()) sc->SetCurrentStage(index);
  mesh.ReadNextStageFile(index);
  mesh.SetDirty(1);
  Paint(gl, mesh);
  return ms_since(t0);
}

Figures Steps(kxtest::GlContext& gl, CMesh3d& mesh, int from, int count) {
  Figures f;
  const int stages = std::max(1, mesh.stage_file_count);
  for (int k = 0; k < count; ++k) f.add(Step(gl, mesh, (from + k) % stages));
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: viewer_step_bench <job folder>\n");
    return 2;
  }
  const std::string job = std::string(argv[1]) + "/KOLVEX.JOB";
  kxtest::GlContext gl(1280, 960);
  if (!gl.ok()) {
    std::fprintf(stderr, "no GL context: %s\n", gl.error().c_str());
    return 1;
  }
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  // Opening: the loader reads the job, the echoes and the first stage; the
  // first paint builds the picture (the view's default camera shows the
  // model's display box, -1.5 .. 1.5 along the largest extent).
  CSceneGraph3d scene;
  CResultReader reader;
  reader.SetMeshFactory([] { return new CMesh3d; });
  auto t0 = Clock::now();
  if (reader.LoadJobResults(job, scene) != 1) {
    std::fprintf(stderr, "cannot open %s\n", job.c_str());
    return 1;
  }
  const double load = ms_since(t0);
  auto* mesh = dynamic_cast<CMesh3d*>(scene.GetSceneObject(0));
  if (!mesh) return 1;
  gl.Ortho(-1.6, 1.6, -1.2, 1.2, -20, 20);
  t0 = Clock::now();
  Paint(gl, *mesh);
  const double first = ms_since(t0);
  std::printf("job: %d members, %d nodes, %d stage files\n", mesh->GetMemberCount(), mesh->GetNodeCount(),
              mesh->stage_file_count);
  std::printf("%-44s %8.1f ms\n", "open: loader (job, echoes, first stage)", load);
  std::printf("%-44s %8.1f ms\n", "open: first picture", first);

  // Stage steps with the node and member numbers, then without.
  mesh->show_joints = mesh->show_node_numbers = mesh->show_member_numbers = 1;
  Steps(gl, *mesh, 1, 2);  // warm-up
  Steps(gl, *mesh, 1, 20).print("step with node and member numbers");
  mesh->show_node_numbers = mesh->show_member_numbers = 0;
  Steps(gl, *mesh, 21, 20).print("step without numbers");

  // The 2-D deformed frame, as the document switches to it: the deformed
  // frame with material colours, joints on and no numbers.
  Figures sw;
  for (int k = 0; k < 5; ++k) {
    t0 = Clock::now();
    mesh->show_frame_2d = 1;
    mesh->show_member_sections = 0;
    mesh->ShowDeformedShape(1);
    mesh->result_family = kFamilyMaterials;
    mesh->ColorByMaterial(2, 0, kColorByElement, "          Material Type");
    mesh->show_joints = 1;
    mesh->SetDirty(1);
    Paint(gl, *mesh);
    sw.add(ms_since(t0));
    if (k + 1 < 5) {
      mesh->show_frame_2d = 0;
      mesh->SetDirty(1);
      Paint(gl, *mesh);
    }
  }
  sw.print("switch to the 2-D deformed frame");
  Steps(gl, *mesh, 41, 8).print("step in the 2-D deformed frame");
  if (const char* shot = std::getenv("KX_BENCH_SHOT")) gl.Save(shot);
  return 0;
}
