// Test support for time-history jobs: the example cantilever (three
// elastic members, 3 m) with one lumped mass at its tip acting in X, an
// initial velocity there and no static load, so that the condensed system
// is a single oscillator of stiffness k = 3EI/L^3.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "testkit/engine.h"

namespace kxtest {

const double TIPMASS = 5000.0;  // kg

// Replaces columns c1..c2 of the first line that starts with label by text,
// right-aligned.
inline void set_field(const JobFolder& d, const std::string& file, const std::string& label, int c1, int c2,
                      const std::string& text) {
  std::istringstream in(d.read(file));
  std::string out, line;
  bool done = false;
  while (std::getline(in, line)) {
    if (!done && line.compare(0, label.size(), label) == 0) {
      line.resize(std::max(line.size(), static_cast<size_t>(c2)), ' ');
      std::string f = text;
      f.insert(0, static_cast<size_t>(c2 - c1 + 1) - f.size(), ' ');
      line.replace(static_cast<size_t>(c1 - 1), f.size(), f);
      done = true;
    }
    out += line + "\n";
  }
  ASSERT_TRUE(done) << label;
  d.write(file, out);
}

struct DynJob {
  int mode = 3;          // analysis mode
  int timeint = 1;       // time integration method
  int damping = 0;       // Structural Damping option
  double xi = 0.0;       // damping ratio of mode 1 (%)
  int mode2 = 0;         // second damping mode
  double xi2 = 0.0;      // its damping ratio (%)
  double massfac = 0.0;  // self-weight mass factor
  double v0 = 0.1;       // initial velocity of the tip in X (m/s)
  int nstage = 401;
  int nsub = 25;         // time steps per output stage
  double dt = 0.004;     // time step (s)
  double gfac = 0.0;     // ground-acceleration factor in X
  std::string seed = "NULL";
};

// Writes the job into d: the example's files, made dynamic.
inline void write_job(const JobFolder& d, const DynJob& j) {
  d.copy_example("cantilever");
  set_field(d, "KOLVEX.JOB", "No. of Load Stages", 42, 48, std::to_string(j.nstage));
  std::ostringstream inc;
  inc.precision(10);
  inc << j.dt * j.nsub;
  // Case 1 holds the load factor 1 of a dynamic run below its final value,
  // so the stage count ends the run.
  set_field(d, "KOLVEX.JOB", "    1CANTL", 26, 35, "1.0");
  set_field(d, "KOLVEX.JOB", "    1CANTL", 46, 55, inc.str());
  set_field(d, "KOLVEX.JOB", "    1CANTL", 62, 67, std::to_string(j.nsub));
  set_field(d, "KOLVEX.JOB", "Analysis Mode", 46, 52, std::to_string(j.mode));
  set_field(d, "KOLVEX.JOB", "Seed File Name", 46, 65, j.seed + std::string(20 - j.seed.size(), ' '));
  set_field(d, "KOLVEX.JOB", "Results Files", 46, 52, "2");
  // Section-property criterion: the elastic stiffness has settled when the
  // eigen analysis takes it after stage 1.
  set_field(d, "KOLVEX.JOB", "Convergence Limit", 46, 65, "1.00001");
  set_field(d, "KOLVEX.JOB", "Maximum No. of Iterations", 46, 52, "30");
  set_field(d, "KOLVEX.JOB", "Convergence Criteria", 46, 52, "1");
  set_field(d, "KOLVEX.JOB", "Structural Damping", 46, 50, std::to_string(j.damping));
  set_field(d, "KX5.AUX", "Analysis Type", 36, 40, "4");
  set_field(d, "KX5.AUX", "Time Integration Method", 36, 40, std::to_string(j.timeint));
  set_field(d, "KX5.AUX", "Second Mode", 36, 40, std::to_string(j.mode2));
  set_field(d, "KX5.AUX", "Damping Ratio of First Mode", 36, 45, std::to_string(j.xi));
  set_field(d, "KX5.AUX", "Damping Ratio of Second Mode", 36, 45, std::to_string(j.xi2));
  set_field(d, "KX5.AUX", "Factor in X", 36, 45, std::to_string(j.gfac));
  if (j.massfac != 0.0) set_field(d, "KX5.AUX", "Self-Weight Mass Factor", 36, 45, std::to_string(j.massfac));
  // No lateral load; the tip mass with its initial velocity.
  replace_text(d, "CANTL.L5R", "    4    5.0    0.0    0.0 /", "    4    0.0    0.0    0.0 /");
  set_field(d, "CANTL.L5R", "No. of Nodes with Lumped Masses", 49, 53, "1");
  replace_text(d, "CANTL.L5R", "(m/s2) (m/s2)  (#)  (#)\n\n0 /",
               "(m/s2) (m/s2)  (#)  (#)\n\n    4    1    0   " + std::to_string(TIPMASS) + "  " +
                   std::to_string(j.v0) + "  0.0  0.0  0.0  1  1 /\n0 /");
}

}  // namespace kxtest
