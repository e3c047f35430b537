// The fuzz target (scripts/fuzz.sh, built with clang's libFuzzer and the
// address and undefined-behaviour sanitizers): every input goes through the
// shared text readers (common/fuzz), and then, as one of a job's input files,
// through the engine's own readers in the order of a run (job, structure,
// auxiliary, seed and load files, up to the point where a run would start
// writing).
//
// The first byte of an input picks the file it stands for, the rest is the
// file: 0 the job file, 1 the structure file, 2 the auxiliary file, 3 the
// load file of case 1, 4 the seed file of a restart (the job then restarts
// from it). The other files of the job are the cantilever example's; the
// seed is one the engine writes for it at start-up. The seeds of the corpus
// are the examples' files with their first byte (scripts/fuzz.sh) and, when
// KX_FUZZ_SEEDS names a folder, the engine's seed written there.
//
// KX_FUZZ_PART (see LLVMFuzzerTestOneInput) picks one half. Besides what
// the sanitizers catch, a read that ends without an input
// error must leave the tables as every later stage relies on: counts within
// their capacities, member ends and types that exist, masses that are not
// negative, displacements that are numbers.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/fuzz/reader_fuzz.h"
#include "driver/main.h"
#include "runtime/runtime.h"
#include "tables/geometry.h"
#include "tables/loads.h"
#include "tables/model.h"
#include "tables/state.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "engine reader promise broken: %s\n", what);
  std::abort();
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) broken("cannot write the job folder");
}

struct Job {
  std::string dir;
  std::string job, restart_job, structure, aux, loads, seed;
};

Job& job() {
  static Job j;
  return j;
}

const char* const FILE_OF[] = {"KOLVEX.JOB", "CANT.S5R", "KX5.AUX", "CANTL.L5R", "CANT_10.A5R"};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  if (at == std::string::npos) broken("the cantilever example's job file has changed");
  return s.replace(at, from.size(), to);
}

// The job's files as the cantilever example has them; the job file of a
// restart from the sound seed.
void write_job(int kind) {
  const Job& j = job();
  spit(j.dir + "/KOLVEX.JOB", kind == 4 ? j.restart_job : j.job);
  spit(j.dir + "/CANT.S5R", j.structure);
  spit(j.dir + "/KX5.AUX", j.aux);
  spit(j.dir + "/CANTL.L5R", j.loads);
  spit(j.dir + "/CANT_10.A5R", j.seed);
}

int run_in(const std::string& dir, bool whole) {
  std::ostringstream out;
  std::istringstream in;
  if (whole) return kx::run_engine(dir, in, out);
  const kx::EngineIO saved = kx::IO();
  kx::IO() = kx::EngineIO{&out, &in, dir};
  int status = -1;
  try {
    kx::RESETRUN();
    kx::READINPUT();
  } catch (const kx::EngineStop& s) {
    status = s.status;
  }
  kx::IO() = saved;
  return status;
}

void check_tables() {
  const kx::Model& M = kx::MDL();
  if (M.NNODE < 1 || M.NNODE > kx::MAXNODE) broken("node count outside its capacity");
  if (M.NMEMB < 1 || M.NMEMB > kx::MAXMEMB) broken("member count outside its capacity");
  if (M.NMTYPE < 1 || M.NMTYPE > kx::MAXMTYPE) broken("member type count outside its capacity");
  for (int m = 1; m <= M.NMEMB; ++m) {
    if (M.INC1(m) < 1 || M.INC1(m) > M.NNODE || M.INC2(m) < 1 || M.INC2(m) > M.NNODE)
      broken("member end that is no node");
    if (M.MEMTYPE(m) < 1 || M.MEMTYPE(m) > M.NMTYPE) broken("member type that does not exist");
  }
  if (!(M.MASSFAC >= 0)) broken("negative self-weight mass factor");
  for (int n = 1; n <= M.NNODE; ++n) {
    if (!(kx::GEO().NODEMASS(n) >= 0) || !std::isfinite(kx::GEO().NODEMASS(n))) broken("negative self-weight mass");
    if (!(kx::LDS().LMASS(n) >= 0) || !std::isfinite(kx::LDS().LMASS(n))) broken("negative lumped mass");
  }
  for (int k = 1; k <= 3 * M.NNODE; ++k)
    if (!std::isfinite(kx::STATE().DISP(k))) broken("displacement that is not a number");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* part = std::getenv("KX_FUZZ_PART");
  if (part && std::string(part) == "shared") return 0;
  // One thread: the fuzzer runs one input at a time.
  ::setenv("KX_THREADS", "1", 0);
  Job& j = job();
  char tmpl[] = "/tmp/kx_fuzz_XXXXXX";
  if (!::mkdtemp(tmpl)) broken("no job folder");
  j.dir = tmpl;
  const std::string ex = std::string(KX_EXAMPLES_DIR) + "/cantilever/";
  j.job = slurp(ex + "KOLVEX.JOB");
  j.structure = slurp(ex + "CANT.S5R");
  j.aux = slurp(ex + "KX5.AUX");
  j.loads = slurp(ex + "CANTL.L5R");
  j.restart_job = replaced(replaced(j.job, "Seed File Name                               NULL",
                                    "Seed File Name                               CANT_10"),
                           "Starting Load Stage No.                        1",
                           "Starting Load Stage No.                       11");
  // The sound seed: the example's last stage.
  spit(j.dir + "/KOLVEX.JOB", j.job);
  spit(j.dir + "/CANT.S5R", j.structure);
  spit(j.dir + "/KX5.AUX", j.aux);
  spit(j.dir + "/CANTL.L5R", j.loads);
  if (run_in(j.dir, true) != 0) broken("the cantilever example does not run");
  j.seed = slurp(j.dir + "/CANT_10.A5R");
  if (j.seed.empty()) broken("the cantilever example wrote no seed");
  if (const char* seeds = std::getenv("KX_FUZZ_SEEDS")) spit(std::string(seeds) + "/engine-CANT_10.A5R", "\x04" + j.seed);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // KX_FUZZ_PART=shared or =engine runs one half only: the shared readers
  // take microseconds an input, a job's readers milliseconds (their tables
  // are set up afresh for every input), so each half gets a run of its own.
  static const std::string part = std::getenv("KX_FUZZ_PART") ? std::getenv("KX_FUZZ_PART") : "";
  if (part != "engine") kx::fuzz::shared_readers(data, size);
  if (size == 0 || part == "shared") return 0;
  const int kind = data[0] % 5;
  write_job(kind);
  spit(job().dir + "/" + FILE_OF[kind], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (run_in(job().dir, false) == -1) check_tables();
  return 0;
}
