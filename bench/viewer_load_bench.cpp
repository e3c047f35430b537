// Viewer data: time and memory to load a large frame job and to step one
// stage, on the frame edition's one-stage path and on the all-stage path,
// against the time to read the files' bytes once.
//
// The job: a ten-storey, one-bay frame whose columns and beams are cut into
// short members, a small lateral load in 50 stages (elastic, so the engine
// converges quickly). The engine prints counts and node and member numbers in
// three-digit fields, so the viewer can read a job of at most 999 nodes and
// 999 members: the default frame is the largest such one (990 members, 982
// nodes, 2,940 equations; every member has its section block, as the engine
// writes for jobs of up to 1,000 members). With --large the frame has 2,000
// members and 1,992 nodes (5,970 equations, every 20th member with its
// section block); its echo names no members the viewer can read.
//
// The engine runs once in the folder; a folder that already holds the
// results is reused.
//
//   viewer_load_bench [--large] [folder]
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "viewer/data/names.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/stage_parser.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double heap_mb() {
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<double>(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

double peak_rss_mb() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Replaces the value at the end of a labelled fixed-column line, keeping the
// column where it ends.
void set_value(std::string& text, const std::string& label, const std::string& value) {
  const size_t at = text.find(label);
  if (at == std::string::npos) {
    std::fprintf(stderr, "no %s\n", label.c_str());
    std::exit(1);
  }
  const size_t eol = text.find('\n', at);
  size_t start = eol;
  while (start > at && text[start - 1] != ' ') --start;
  std::string v = value;
  const size_t room = eol - start;
  if (v.size() < room) v = std::string(room - v.size(), ' ') + v;
  size_t from = start;
  while (v.size() > eol - from && from > at + label.size() + 1 && text[from - 1] == ' ') --from;
  text.replace(from, eol - from, v);
}

// Replaces the data lines between the line holding `after` (and `skip` more
// lines) and the next line that is "0" or "0 /".
void set_block(std::string& text, const std::string& after, int skip, const std::string& rows) {
  size_t at = text.find(after);
  at = text.find('\n', at) + 1;
  for (int i = 0; i < skip; ++i) at = text.find('\n', at) + 1;
  size_t end = at;
  while (end < text.size()) {
    const size_t eol = text.find('\n', end);
    const std::string line = text.substr(end, eol - end);
    if (line == "0" || line == "0 /") break;
    end = eol + 1;
  }
  text.replace(at, end - at, rows);
}

int kStoreys = 10, kColumnSegments = 25, kBeamSegments = 49;
constexpr int kStages = 50;
constexpr double kStorey = 3000.0, kBay = 6000.0;

// Writes the job from the cantilever example's files, with the frame's tables.
void generate(const std::string& dir, const std::string& examples) {
  const int per_column = kStoreys * kColumnSegments + 1;  // nodes on a column line
  const int interior = kBeamSegments - 1;                 // nodes inside a beam
  const int nodes = 2 * per_column + kStoreys * interior;
  const int members = 2 * kStoreys * kColumnSegments + kStoreys * kBeamSegments;
  char line[160];

  std::string s = slurp(examples + "/cantilever/CANT.S5R");
  set_value(s, "Structure Title", "TALL FRAME");
  set_value(s, "No. of Members", std::to_string(members));
  set_value(s, "No. of Nodes", std::to_string(nodes));
  set_value(s, "No. of Support Nodes", "2");
  set_value(s, "No. of Support Restraints", "6");

  std::string rows;
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < per_column; ++k) {
      std::snprintf(line, sizeof line, "%5d %8.1f %8.1f /\n", c * per_column + k + 1, c * kBay,
                    k * kStorey / kColumnSegments);
      rows += line;
    }
  for (int f = 1; f <= kStoreys; ++f)
    for (int k = 1; k <= interior; ++k) {
      std::snprintf(line, sizeof line, "%5d %8.1f %8.1f /\n", 2 * per_column + (f - 1) * interior + k,
                    k * kBay / kBeamSegments, f * kStorey);
      rows += line;
    }
  set_block(s, "(#)   (mm)   (mm)   (#) (#)", 2, rows);

  rows.clear();
  int m = 0;
  auto member = [&](int a, int b) {
    std::snprintf(line, sizeof line, "%5d %5d %5d     1 /\n", ++m, a, b);
    rows += line;
  };
  for (int c = 0; c < 2; ++c)
    for (int k = 1; k < per_column; ++k) member(c * per_column + k, c * per_column + k + 1);
  for (int f = 1; f <= kStoreys; ++f) {
    const int left = 1 + f * kColumnSegments, right = per_column + 1 + f * kColumnSegments;
    const int first = 2 * per_column + (f - 1) * interior + 1;
    member(left, first);
    for (int k = 0; k + 1 < interior; ++k) member(first + k, first + k + 1);
    member(first + interior - 1, right);
  }
  set_block(s, "(#)  (#)  (#)   (#)  (#)  (#)  (#)  (#)  (#)  (#)", 0, rows);
  std::snprintf(line, sizeof line, "    1   1   1   1 /\n%5d   1   1   1 /\n", per_column + 1);
  set_block(s, "(#) (1=fixed, 0=free)", 0, line);
  // More members than the detailed-output list holds: the list names every
  // 20th member.
  if (members > 1000) {
    s += "\nMEMBER OUTPUT LIST\n------------------\n MEMB   N1  DM1   N2  DM2\n  (#)  (#)  (#)  (#)  (#)\n";
    s += "    1  100   20 /\n0\n";
  }
  spit(dir + "/TALL.S5R", s);

  std::string l = slurp(examples + "/cantilever/CANTL.L5R");
  set_value(l, "No. of Loaded Nodes", "2");
  std::snprintf(line, sizeof line, "%5d    0.1    0.0    0.0 /\n%5d    0.1    0.0    0.0 /\n", per_column,
                2 * per_column);
  set_block(l, "(#)   (kN)   (kN) (kN-m)  (#) (#)", 1, line);
  spit(dir + "/TALLL.L5R", l);

  std::string j = slurp(examples + "/cantilever/KOLVEX.JOB");
  const size_t at = j.find("    1CANTL");
  j.replace(at, j.find('\n', at) - at,
            "    1TALLL                      0.0      50.0       1.0     1     1       0.0");
  set_value(j, "File Name                                CANT", "TALL");
  set_value(j, "No. of Load Stages", std::to_string(kStages));
  set_value(j, "Load Series ID", "TALL");
  spit(dir + "/KOLVEX.JOB", j);
  spit(dir + "/KX5.AUX", slurp(examples + "/cantilever/KX5.AUX"));
}

void run_engine(const std::string& dir) {
  const auto t0 = Clock::now();
  const std::string cmd = "cd '" + dir + "' && '" KX_FRAMECORE "' < /dev/null > console.txt 2>&1";
  if (std::system(cmd.c_str()) != 0) {
    std::fprintf(stderr, "framecore failed; see %s/console.txt\n", dir.c_str());
    std::exit(1);
  }
  std::printf("engine run                    %9.0f ms\n", ms_since(t0));
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  int a = 1;
  if (a < argc && std::string(argv[a]) == "--large") {
    kColumnSegments = 50;
    kBeamSegments = 100;
    ++a;
  }
  if (a < argc) {
    dir = argv[a];
    ::mkdir(dir.c_str(), 0755);
  } else {
    char tmpl[] = "/tmp/kx_viewer_bench_XXXXXX";
    dir = ::mkdtemp(tmpl);
  }
  if (!exists(dir + "/TALL_01.A5E")) {
    generate(dir, KX_EXAMPLES_DIR);
    run_engine(dir);
  }

  // The files' bytes, read once.
  std::vector<std::string> stage_files;
  for (int n = 1;; ++n) {
    const std::vector<std::string> c = vdata::stage_candidates(dir + "/TALL", n);
    if (c.empty() || !exists(ResolvePathNoCase(c[0]))) break;
    stage_files.push_back(ResolvePathNoCase(c[0]));
  }
  // One read call per file into one buffer, as the viewer loads an image.
  size_t bytes = 0;
  CTextScanner raw;
  auto t0 = Clock::now();
  for (const std::string& f : stage_files) {
    raw.LoadFileImage(f);
    bytes += raw.ImageSize();
  }
  const double read_all = ms_since(t0);
  t0 = Clock::now();
  raw.LoadFileImage(stage_files[1]);
  const size_t one_stage_bytes = raw.ImageSize();
  const double read_one = ms_since(t0);
  raw.ReleaseImage();
  const size_t echo_bytes = slurp(dir + "/TALL.S5E").size() + slurp(dir + "/TALLL.L5E").size();
  std::printf("stage files                   %9zu (%.1f MB, %.2f MB each)\n", stage_files.size(), bytes / 1048576.0,
              one_stage_bytes / 1048576.0);
  std::printf("read all stage bytes once     %9.1f ms\n", read_all);
  std::printf("read one stage's bytes        %9.2f ms\n", read_one);
  std::printf("echo bytes                    %9.2f MB\n", echo_bytes / 1048576.0);

  // Frame edition: one stage held.
  {
    const double heap0 = heap_mb();
    CSceneGraph3d scene;
    CResultReader reader;
    t0 = Clock::now();
    const int ok = reader.LoadJobResults(dir + "/KOLVEX.JOB", scene);
    const double load = ms_since(t0);
    CMesh3dData& m = *dynamic_cast<CMesh3dData*>(scene.GetSceneObject(0));
    std::printf("\nframe edition: load          %9.1f ms  (result %d, %d stage files, %d members, %d nodes)\n", load,
                ok, m.stage_file_count, m.GetMemberCount(), m.GetNodeCount());
    std::printf("  heap after load             %9.1f MB\n", heap_mb() - heap0);

    // Parts of the load: the structure echo, counting the files, one stage.
    CResultReader echo;
    CMesh3dData scratch;
    echo.ReadJobFile(dir + "/KOLVEX.JOB", scratch);
    t0 = Clock::now();
    echo.LoadFileImage(echo.structure_path);
    echo.ReadStructureFile(scratch);
    std::printf("  structure echo              %9.1f ms\n", ms_since(t0));
    t0 = Clock::now();
    const int counted = m.CountStageFiles();
    std::printf("  count %d stage files        %9.2f ms\n", counted, ms_since(t0));

    double sum = 0, worst = 0, load_img = 0, parse = 0;
    int steps = 0;
    for (int idx = 1; idx < m.stage_file_count; ++idx) {
      m.current_stage_index = idx;
      t0 = Clock::now();
      m.ReadNextStageFile(idx);
      const double t = ms_since(t0);
      sum += t;
      worst = t > worst ? t : worst;
      ++steps;
      if (m.last_stage_status != 1) std::printf("  stage index %d not read\n", idx);
    }
    for (int idx = 1; idx < m.stage_file_count; ++idx) {
      const std::string name = vdata::stage_candidates(m.result_base, idx + 1)[0];
      t0 = Clock::now();
      m.LoadFileImage(name);
      load_img += ms_since(t0);
      t0 = Clock::now();
      m.ReadStageResults();
      parse += ms_since(t0);
    }
    if (steps > 0) {
      std::printf("  step one stage              %9.2f ms mean, %.2f ms worst (%d steps)\n", sum / steps, worst, steps);
      std::printf("    of which: load the image  %9.2f ms, parse %.2f ms\n", load_img / steps, parse / steps);
    }
    std::printf("  heap after stepping         %9.1f MB\n", heap_mb() - heap0);
  }

  // All stages at once: the same job read as another edition.
  {
    std::string job = slurp(dir + "/KOLVEX.JOB");
    const size_t at = job.find("Structure Type");
    job[job.find('\n', at) - 1] = '4';
    spit(dir + "/ALLSTAGE.JOB", job);
    const double heap0 = heap_mb();
    CSceneGraph3d scene;
    CResultReader reader;
    t0 = Clock::now();
    const int ok = reader.LoadJobResults(dir + "/ALLSTAGE.JOB", scene);
    const double load = ms_since(t0);
    CMesh3dData& m = *dynamic_cast<CMesh3dData*>(scene.GetSceneObject(0));
    std::printf("\nall stages: load             %9.1f ms  (result %d, %d stages read)\n", load, ok,
                m.StageControl()->GetStagesRead());
    std::printf("  heap after load             %9.1f MB\n", heap_mb() - heap0);
    // A step only addresses another stage slot of lists already in memory.
    const int N = m.GetNodeCount();
    t0 = Clock::now();
    float acc = 0;
    for (int i = 0; i < N; ++i)
      if (const CNodeResult* r = m.node_results[(N + 2) * 10 + i]) acc += r->GetDisplacementX();
    std::printf("  step one stage (walk a slot)%9.3f ms (%g)\n", ms_since(t0), static_cast<double>(acc));
  }
  std::printf("\npeak resident                 %9.1f MB\n", peak_rss_mb());
  return 0;
}
