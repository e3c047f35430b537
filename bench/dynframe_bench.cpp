// Elastic dynamic frame at the engine's capacity: a regular frame of 5 bays
// and 10 storeys whose members are each divided into 18 elements (1980
// members, 1936 nodes, 5790 free equations), elastic members (analysis type
// 4), self-weight masses, shaken by the ground-acceleration record of
// examples/portal-eqr for a few time steps. Prints the time of the eigen
// analysis (dense stiffness, condensation and eigen solution), the time per
// time step and per iteration, and the time of each stage's binary results:
// from the console (the stage's notice to the next line), from the engine's
// own account (building, waiting for the writer thread, writing), and for
// the last stage's file written again on its own.
//
//   build-dir/bench/dynframe_bench [time steps (default 10) [console copy]]
//   build-dir/bench/dynframe_bench --write DIR [time steps]   (the job only)
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "benchkit.h"
#include "driver/main.h"
#include "driver/stage_hooks.h"
#include "os/threads.h"
#include "output/resultbin.h"
#include "tables/model.h"
#include "tables/state.h"

namespace {

std::string replace_line(std::string s, const std::string& label, const std::string& line) {
  const auto a = s.find(label);
  if (a == std::string::npos) {
    std::fprintf(stderr, "label \"%s\" not found\n", label.c_str());
    std::exit(2);
  }
  const auto b = s.find('\n', a);
  const auto start = s.rfind('\n', a) + 1;
  s.replace(start, b - start, line);
  return s;
}

// The value at the end of the line with the label, replaced by v ending in
// the same column (the readers take values from fixed columns).
std::string replace_value(std::string s, const std::string& label, const std::string& v) {
  const auto a = s.find(label);
  if (a == std::string::npos) {
    std::fprintf(stderr, "label \"%s\" not found\n", label.c_str());
    std::exit(2);
  }
  const auto start = s.rfind('\n', a) + 1;
  const std::string line = s.substr(start, s.find('\n', a) - start);
  const auto last = line.find_last_not_of(" \r");
  const auto first = line.find_last_of(' ', last) + 1;
  std::string l = line.substr(0, first);
  const size_t width = last + 1 - first;
  l.resize(l.size() - std::min(l.size() - label.size() - 1, v.size() > width ? v.size() - width : 0));
  l += std::string(v.size() < width ? width - v.size() : 0, ' ') + v;
  return replace_line(s, label, l);
}

std::string structure() {
  const int bays = 5, storeys = 10, split = 18;
  const double bay = 6000, storey = 3500;
  std::ostringstream nodes, membs;
  int nn = 0, nm = 0;
  std::vector<double> X, Y;
  auto node = [&](double x, double y) {
    ++nn;
    char b[96];
    std::snprintf(b, sizeof b, "%5d %8.1f %8.1f /\n", nn, x, y);
    nodes << b;
    X.push_back(x);
    Y.push_back(y);
    return nn;
  };
  auto member = [&](int a, int b, int t) {
    ++nm;
    char l[96];
    std::snprintf(l, sizeof l, "%5d %4d %4d %5d /\n", nm, a, b, t);
    membs << l;
  };
  std::vector<int> grid((bays + 1) * (storeys + 1));
  auto g = [&](int i, int j) -> int& { return grid[j * (bays + 1) + i]; };
  for (int j = 0; j <= storeys; ++j)
    for (int i = 0; i <= bays; ++i) g(i, j) = node(i * bay, j * storey);
  auto line = [&](int a, int b, int t) {
    int prev = a;
    for (int k = 1; k < split; ++k) {
      const double f = static_cast<double>(k) / split;
      const int n = node(X[a - 1] + f * (X[b - 1] - X[a - 1]), Y[a - 1] + f * (Y[b - 1] - Y[a - 1]));
      member(prev, n, t);
      prev = n;
    }
    member(prev, b, t);
  };
  for (int j = 0; j < storeys; ++j)
    for (int i = 0; i <= bays; ++i) line(g(i, j), g(i, j + 1), 1);
  for (int j = 1; j <= storeys; ++j)
    for (int i = 0; i < bays; ++i) line(g(i, j), g(i + 1, j), 2);
  std::ostringstream sup;
  for (int i = 0; i <= bays; ++i) sup << "  " << g(i, 0) << "   1   1   1 /\n";

  std::ostringstream s;
  s << "KOLVEX5 STRUCTURE DATA FILE\n"
       "========================================================================\n\n"
       "REGULAR FRAME OF 5 BAYS (6 M) AND 10 STOREYS (3.5 M), EVERY MEMBER IN 18\n"
       "ELEMENTS, ELASTIC, WITH SELF-WEIGHT MASSES.\n"
       "LENGTHS MM, STRESSES MPA.\n\n\n"
       "STRUCTURAL DATA\n---------------\n\n"
       "Structure Title                                   BENCH FRAME 5 X 10\n\n";
  char b[256];
  auto count = [&](const char* label, int v) {
    std::snprintf(b, sizeof b, "%-50s%5d\n", label, v);
    s << b;
  };
  count("No. of Members", nm);
  count("No. of Member Types", 2);
  count("No. of Nodes", nn);
  count("No. of Support Nodes", bays + 1);
  count("No. of Support Restraints", 3 * (bays + 1));
  s << "\n";
  s << "NODE COORDINATES\n----------------\n"
       "<NOTE> Node, X, Y, then two generation sets: count, node increment,\n"
       "       X increment, Y increment (lengths in mm).\n\n"
       " NODE      X      Y    N1  D1   DX1    DY1   N2  D2   DX2   DY2\n"
       "   (#)   (mm)   (mm)   (#) (#)   (mm)   (mm)  (#) (#)  (mm)  (mm)\n\n\n"
    << nodes.str() << "0\n\n"
    << "MEMBER INDICES\n--------------\n"
       " MEMB   NI   NJ  TYPE   N1  DM1  DN1   N2  DM2  DN2\n"
       "   (#)  (#)  (#)   (#)  (#)  (#)  (#)  (#)  (#)  (#)\n"
    << membs.str() << "0\n\n"
    << "SUPPORT RESTRAINTS\n------------------\n"
       " NODE   X   Y   R   N1  D1   N2  D2\n"
       "   (#) (1=fixed, 0=free)  (#) (#)  (#) (#)\n"
    << sup.str() << "0\n\n";
  s << "MEMBER SPECIFICATIONS\n---------------------\n"
       " MT    fc   ft    Ec   e0    Mu    Cc    Kc   Agg  Dens  Smx  Smy\n"
       "  (#) (MPa)(MPa) (MPa) (me)  ( )  (/C) (mm2/hr)(mm)(kg/m3)(mm) (mm)\n"
       "    1  35.0  0.0   0.0  0.0   0.0   0.0   0.0  20.0 2400.0  0.0  0.0\n"
       "    2  35.0  0.0   0.0  0.0   0.0   0.0   0.0  20.0 2400.0  0.0  0.0\n"
       "0\n"
       " MT  CLAY SLAY  Fyz    St   Dbt   Fyt   Fut    Est   esht  eut    Cs  Type\n"
       "  (#)  (#)  (#) (MPa)  (mm)  (mm) (MPa) (MPa)  (MPa)  (me)  (me) (/C)  (#)\n\n"
       "    1   20    2 400.0 150.0  10.0 400.0 600.0 200000.0 10.0 100.0 0.0  1\n"
       "    2   20    2 400.0 150.0  10.0 400.0 600.0 200000.0 10.0 100.0 0.0  1\n"
       "0\n\n"
       "CONCRETE LAYERS\n---------------\n"
       " MT    Dc     Wc    RhoT  RhoZ   N\n"
       "  (#)  (mm)   (mm)   (%)   (%)  (#)\n"
       "    1  25.0  500.0  0.0   0.0   2\n"
       "    1  25.0  500.0  0.40  0.0  16\n"
       "    1  25.0  500.0  0.0   0.0   2\n"
       "    2  30.0  300.0  0.0   0.0   2\n"
       "    2  30.0  300.0  0.35  0.0  16\n"
       "    2  30.0  300.0  0.0   0.0   2\n"
       "0\n\n"
       "REBAR LAYERS\n------------\n"
       " MT  LAY    Ys     As     Db    Fy     Fu      Es    esh   eu   Dep  L/Db\n"
       "  (#)  (#)  (mm)  (mm2)  (mm) (MPa)  (MPa)   (MPa)  (me) (me)  (me)  ( )\n"
       "    1    1   50.0 1500.0  25.0  440.0  600.0 200000.0 10.0 100.0 0.0 0.0\n"
       "    1    2  450.0 1500.0  25.0  440.0  600.0 200000.0 10.0 100.0 0.0 0.0\n"
       "    2    1   50.0 1500.0  25.0  440.0  600.0 200000.0 10.0 100.0 0.0 0.0\n"
       "    2    2  550.0 1500.0  25.0  440.0  600.0 200000.0 10.0 100.0 0.0 0.0\n"
       "0\n\n"
       "MEMBER OUTPUT LIST\n------------------\n"
       " MEMB   N1   D1   N2   D2\n"
       "   (#)  (#)  (#)  (#)  (#)\n"
       "    1   18    1 /\n"
       "0\n";
  return s.str();
}

// The portal's load file without its nodal loads and lumped masses: the
// masses come from the self-weight.
std::string loads(std::string s) {
  s = replace_line(s, "No. of Loaded Nodes", "No. of Loaded Nodes                                 0");
  s = replace_line(s, "No. of Nodes with Lumped Masses", "No. of Nodes with Lumped Masses                     0");
  for (const char* l : {"    3    0.0  -50.0    0.0 /\n", "    4    0.0  -50.0    0.0 /\n",
                        "    5    0.0  -50.0    0.0 /\n", "    3    1    1   5000.0  0.0    0.0    0.0    0.0    3    1 /\n"}) {
    const auto p = s.find(l);
    if (p == std::string::npos) {
      std::fprintf(stderr, "examples/portal-eqr/PGRAV.L5R is not the expected file\n");
      std::exit(2);
    }
    s.erase(p, std::string(l).size());
  }
  return s;
}

// The binary results files of a run as its console shows them: from each
// file's notice to the line after the empty line that follows it (the next
// stage, or the end of the run).
struct Stages {
  double sum = 0, max = 0;
  int count = 0;
};
Stages binary_stages(const bench::Run& r) {
  Stages s;
  for (size_t i = 0; i + 2 < r.lines.size(); ++i)
    if (r.lines[i].text.find("STORING RESULTS IN BINARY FILE") != std::string::npos) {
      const double d = r.lines[i + 2].t - r.lines[i].t;
      s.sum += d;
      s.max = std::max(s.max, d);
      ++s.count;
    }
  return s;
}

// A size from /proc/self/status in kB (-1 when absent).
long status_kb(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.compare(0, std::strlen(key), key) == 0) return std::atol(line.c_str() + std::strlen(key));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  // --write DIR [time steps]: the time-history job written into DIR, for
  // running framecore on it (its peak memory, a profile). --elastic [runs]:
  // the static elastic frame of one stage with both results files, run a
  // number of times (default 20); --write-elastic DIR writes that job.
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool elastic = mode == "--elastic" || mode == "--write-elastic";
  const char* elasticDir = mode == "--write-elastic" && argc > 2 ? argv[2] : nullptr;
  const int elasticRuns = mode == "--elastic" && argc > 2 ? std::atoi(argv[2]) : 20;
  if (elastic) {
    argv += argc - 1;
    argc = 1;
  }
  const bool write_only = argc > 2 && std::string(argv[1]) == "--write";
  if (write_only) {
    argv += 1;
    argc -= 1;
  }
  const char* target = write_only ? argv[1] : nullptr;
  if (write_only) {
    argv += 1;
    argc -= 1;
  }
  const int steps = argc > 1 ? std::atoi(argv[1]) : 10;
  const bench::fs::path dir = bench::copy_job(bench::fs::path(KX_EXAMPLES_DIR) / "portal-eqr", "dynframe");
  bench::write_text(dir / "PORTAL.S5R", structure());
  bench::write_text(dir / "PGRAV.L5R", loads(bench::read_text(dir / "PGRAV.L5R")));
  std::string job = bench::read_text(dir / "KOLVEX.JOB");
  job = replace_value(job, "No. of Load Stages", std::to_string(1 + steps));
  job = replace_value(job, "Results Files", "1");
  bench::write_text(dir / "KOLVEX.JOB", job);
  std::string aux = bench::read_text(dir / "KX5.AUX");
  aux = replace_value(aux, "Analysis Type", "4");
  bench::write_text(dir / "KX5.AUX", aux);
  if (elastic) {
    // One static stage under the self-weight (analysis mode 1), the .A5E
    // and the .A5R written.
    std::string j1 = replace_value(replace_value(job, "Analysis Mode", "1"), "No. of Load Stages", "1");
    bench::write_text(dir / "KOLVEX.JOB", j1);
    if (elasticDir != nullptr) {
      bench::fs::create_directories(elasticDir);
      for (const auto& e : bench::fs::directory_iterator(dir))
        bench::fs::copy_file(e.path(), bench::fs::path(elasticDir) / e.path().filename(),
                             bench::fs::copy_options::overwrite_existing);
      bench::fs::remove_all(dir);
      return 0;
    }
    std::vector<double> t;
    for (int k = 0; k < std::max(1, elasticRuns); ++k) {
      const bench::Run r = bench::run_job(dir);
      if (r.status != 0) {
        std::printf("elastic run failed (status %d)\n", r.status);
        return 1;
      }
      kx::FINISH_BINARY_RESULTS();
      t.push_back(r.sec);
    }
    std::sort(t.begin(), t.end());
    std::printf("elastic frame, one static stage with both results files (%d threads): %d runs, best %.4f s, "
                "median %.4f s\n",
                kx::engine_threads(), static_cast<int>(t.size()), t.front(), t[t.size() / 2]);
    // The run's set-up on its own: the tables back to their start state and
    // the input read (as the run begins), timed as often as the run.
    {
      std::ostringstream sink;
      std::istringstream none;
      const kx::EngineIO saved = kx::IO();
      kx::IO() = kx::EngineIO{&sink, &none, dir.string()};
      std::vector<double> s;
      for (size_t k = 0; k < t.size(); ++k) {
        const auto t0 = bench::Clock::now();
        kx::RESETRUN();
        kx::READINPUT();
        s.push_back(bench::seconds(t0, bench::Clock::now()));
      }
      kx::IO() = saved;
      std::sort(s.begin(), s.end());
      std::printf("set-up (tables reset, input read): best %.2f ms, median %.2f ms, %.1f%% of the median run\n",
                  1e3 * s.front(), 1e3 * s[s.size() / 2], 100.0 * s[s.size() / 2] / t[t.size() / 2]);
    }
    bench::fs::remove_all(dir);
    return 0;
  }
  if (write_only) {
    bench::fs::create_directories(target);
    for (const auto& e : bench::fs::directory_iterator(dir))
      bench::fs::copy_file(e.path(), bench::fs::path(target) / e.path().filename(),
                           bench::fs::copy_options::overwrite_existing);
    bench::fs::remove_all(dir);
    return 0;
  }

  // The same frame under its self-weight alone, static (analysis mode 1):
  // every one of its load stages writes its binary results.
  {
    const bench::fs::path sdir = bench::copy_job(dir, "elastic");
    bench::write_text(sdir / "KOLVEX.JOB", replace_value(job, "Analysis Mode", "1"));
    const kx::BinTimes b0 = kx::binary_results_times();
    const bench::Run r = bench::run_job(sdir);
    const kx::BinTimes b1 = kx::binary_results_times();
    const Stages st = binary_stages(r);
    const int files = b1.files - b0.files;
    std::printf("static elastic run: %d files, whole run %.3f s (status %d); binary results per stage from the "
                "console %.3f ms on average, %.3f ms at most\n",
                st.count, r.sec, r.status, st.count ? 1e3 * st.sum / st.count : 0.0, 1e3 * st.max);
    if (files > 0)
      std::printf("static elastic run, engine's account: %.1f MB a file; stage loop held %.3f ms per file (built "
                  "%.3f, waited for a writer %.3f); the end of the run waited %.3f ms for the last files; "
                  "written on the writer threads in %.3f ms per file\n",
                  (b1.bytes - b0.bytes) / 1e6 / files, 1e3 * (b1.build - b0.build + b1.wait - b0.wait) / files,
                  1e3 * (b1.build - b0.build) / files, 1e3 * (b1.wait - b0.wait) / files,
                  1e3 * (b1.finish - b0.finish), 1e3 * (b1.write - b0.write) / files);
    bench::fs::remove_all(sdir);
  }

  // The same frame, static, with effective stiffnesses (analysis type 2)
  // and a concrete prestrain that differs from member to member, so that
  // every member's free strain state is its own: the stage-start section
  // analyses of the 1980 members, from the engine's account of the run and
  // made again on their own after it.
  {
    const bench::fs::path pdir = bench::copy_job(dir, "prestrain");
    bench::write_text(pdir / "KOLVEX.JOB",
                      replace_value(replace_value(job, "Analysis Mode", "1"), "No. of Load Stages", "3"));
    bench::write_text(pdir / "KX5.AUX", replace_value(aux, "Analysis Type", "2"));
    std::string l = bench::read_text(pdir / "PGRAV.L5R");
    l = replace_value(l, "No. of Members with Concrete Prestrain", "1980");
    const std::string ph = "  (#)     (me)  (#)  (#)   (me)  (#)  (#)   (me)\n\n";
    const auto at = l.find(ph + "0 /");
    if (at == std::string::npos) {
      std::fprintf(stderr, "examples/portal-eqr/PGRAV.L5R has no concrete prestrain table\n");
      return 2;
    }
    l.insert(at + ph.size(), "    1   -1.0 1980    1  -0.0001 /\n");
    bench::write_text(pdir / "PGRAV.L5R", l);
    const bench::Run r = bench::run_job(pdir);
    if (r.status != 0) {
      std::printf("prestrained static run failed (status %d)\n", r.status);
      return 1;
    }
    std::ostringstream sink;
    std::istringstream none;
    const kx::EngineIO saved = kx::IO();
    kx::IO() = kx::EngineIO{&sink, &none, pdir.string()};
    double best = 1e30, mean = 0;
    const int reps = 5;
    for (int k = 0; k < reps; ++k) {
      const auto t0 = bench::Clock::now();
      kx::STAGE_START_SECTIONS(3);
      const double s = bench::seconds(t0, bench::Clock::now());
      best = std::min(best, s);
      mean += s / reps;
    }
    kx::IO() = saved;
    std::printf("static effective-stiffness run with every member's own prestrain (%d threads): 3 stages, whole "
                "run %.3f s; stage-start section analyses of the 1980 members %.2f ms at best, %.2f ms on "
                "average\n",
                kx::engine_threads(), r.sec, 1e3 * best, 1e3 * mean);
    bench::fs::remove_all(pdir);
  }

  // The peak memory of the time-history run alone: the process's peak is
  // reset to its present size first (Linux).
  const long rssBefore = status_kb("VmRSS:");
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const bench::Run r = bench::run_job(dir);
  const long peak = status_kb("VmHWM:");
  if (argc > 2) {
    std::ofstream log(argv[2]);
    for (const auto& l : r.lines) log << l.t << '\t' << l.text << '\n';
  }
  if (r.status != 0) {
    std::printf("run failed (status %d); last console lines:\n", r.status);
    for (size_t i = r.lines.size() > 20 ? r.lines.size() - 20 : 0; i < r.lines.size(); ++i)
      std::printf("%s\n", r.lines[i].text.c_str());
    bench::fs::remove_all(dir);
    return 1;
  }
  // Stage boundaries, iteration lines, the eigen analysis (from the last
  // line before the eigen results file is named) and the binary files
  // (from their console line to the next line).
  double eigen = 0, tEigen = -1;
  int iters = 0;
  std::vector<double> stageStart;
  for (size_t i = 0; i < r.lines.size(); ++i) {
    const std::string& t = r.lines[i].text;
    if (t.find("LOAD STAGE NO.:") != std::string::npos) stageStart.push_back(r.lines[i].t);
    if (t.find("STORING EIGEN RESULTS") != std::string::npos && i > 1) {
      // The eigen results file's name follows an empty line.
      eigen = r.lines[i].t - r.lines[i - 2].t;
      tEigen = r.lines[i].t;
    }
    const auto p = t.find_first_not_of(' ');
    if (p != std::string::npos && p > 20 && std::isdigit(static_cast<unsigned char>(t[p])) &&
        t.find('.') != std::string::npos && t.find('*') == std::string::npos && t.find(':') == std::string::npos)
      ++iters;
  }
  const double tSteps = stageStart.size() >= 2 ? r.sec - stageStart[1] : 0;
  std::printf("frame: 1980 members, 5790 free equations; %d time steps\n", steps);
  std::printf("whole run %.3f s; eigen analysis %.3f s (ends at %.3f s)\n", r.sec, eigen, tEigen);
  std::printf("peak memory of the time-history run %.0f MB (the process held %.0f MB before it)\n", peak / 1024.0,
              rssBefore / 1024.0);
  std::printf("time steps: %.3f s, %.3f s per step; iterations %d, %.3f ms per iteration (all stages)\n", tSteps,
              steps ? tSteps / steps : 0.0, iters, iters ? 1e3 * (r.sec - eigen) / iters : 0.0);
  const Stages st = binary_stages(r);
  std::printf("binary results: %d files, %.3f ms per stage on average, %.3f ms at most\n", st.count,
              st.count ? 1e3 * st.sum / st.count : 0.0, 1e3 * st.max);
  // The engine's own account of the run's binary results: building a file
  // holds the stage loop up; the writer thread writes it while the next
  // stage runs, and the stage loop waits for it only when it needs the
  // buffer again or the run ends.
  const kx::BinTimes run = kx::binary_results_times();
  if (run.files > 0)
    std::printf("binary results of both runs: %d files of %.1f MB; built in %.3f ms per file, waited for a "
                "writer %.3f ms per file, at the runs' ends %.3f ms in all, written (writer threads) in %.3f ms "
                "per file\n",
                run.files, run.bytes / 1e6 / run.files, 1e3 * run.build / run.files, 1e3 * run.wait / run.files,
                1e3 * run.finish, 1e3 * run.write / run.files);
  // The binary results of the last stage written again, on their own: the
  // time the stage loop is held (the state section and the description
  // built, the file opened and handed to the writer), then the writer's
  // time to finish the file.
  {
    std::ostringstream sink;
    std::istringstream none;
    const kx::EngineIO saved = kx::IO();
    // Writes stage 1's binary results five times: the best and mean time
    // the stage is held, and the writer's time to finish after it.
    struct Times {
      double best = 1e30, mean = 0, wbest = 1e30, wmean = 0;
    };
    const auto time_writes = [&] {
      kx::IO() = kx::EngineIO{&sink, &none, dir.string()};
      Times t;
      const int reps = 5;
      for (int k = 0; k < reps; ++k) {
        const auto t0 = bench::Clock::now();
        kx::WRITE_BINARY_RESULTS(1);
        const auto t1 = bench::Clock::now();
        kx::FINISH_BINARY_RESULTS();
        const double s = bench::seconds(t0, t1), w = bench::seconds(t1, bench::Clock::now());
        t.best = std::min(t.best, s);
        t.mean += s / reps;
        t.wbest = std::min(t.wbest, w);
        t.wmean += w / reps;
      }
      kx::IO() = saved;
      return t;
    };
    const Times alone = time_writes();
    std::uintmax_t bytes = 0;
    for (const auto& e : bench::fs::directory_iterator(dir))
      if (e.path().extension() == ".A5R") bytes = std::max(bytes, bench::fs::file_size(e.path()));
    std::printf("binary results of a stage written alone (%.1f MB): stage held %.3f ms at best, %.3f ms on "
                "average; file finished by the writer %.3f ms later at best, %.3f ms on average\n",
                bytes / 1e6, 1e3 * alone.best, 1e3 * alone.mean, 1e3 * alone.wbest, 1e3 * alone.wmean);
    // The same with every member's layers its own (as in the layered
    // analysis): every layer's records built value by value.
    for (int m = 1; m <= kx::MDL().NMEMB; ++m) kx::own_layers(m);
    const Times owned = time_writes();
    std::printf("the same with every member's layers its own: stage held %.3f ms at best, %.3f ms on average; "
                "file finished by the writer %.3f ms later at best, %.3f ms on average\n",
                1e3 * owned.best, 1e3 * owned.mean, 1e3 * owned.wbest, 1e3 * owned.wmean);
  }
  bench::fs::remove_all(dir);
  return 0;
}
