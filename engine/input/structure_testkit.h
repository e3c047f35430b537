// Test support for the structure file: a ".S5R" built block by block, a
// READSTRUCT run in a scratch folder, and the frame with links and mixed
// element types used by the structure and geometry tests.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "common/textfile.h"
#include "runtime/runtime.h"
#include "tables/model.h"
#include "input/structure.h"
#include "testkit/engine.h"

namespace kxtest {

using namespace kx;

constexpr double PI = 3.14159265358979323846;
inline const std::string WAITP = "Press Enter to continue.\n";  // the engine's standard wait prompt
inline const std::string TERM = std::string(" ") + TERMINATED + "\n";

// A structure file built block by block; every block gets its terminator
// line unless the terminator is set to "" (then the test gives its own).
struct S5 {
  std::string title = "TEST FRAME";
  int nmemb = 2, nmtype = 1, nnode = 3, nsupn = 1, nsupr = 3;
  std::vector<std::string> nodes{"1 0 0 3 1 0 1000 /"};
  std::vector<std::string> members{"1 1 2 1 2 1 1 /"};
  std::vector<std::string> supports{"1 1 1 1 /"};
  std::vector<std::string> specs{"1 30 /"};
  std::vector<std::string> types{"1 4 2 0 0 0 0 0 0 0 0 0 1"};
  std::vector<std::string> layers{"1 100 300 0 0 4"};
  std::vector<std::string> rebars{"1 1 50 628.3 20 400 550 200000 8 80 0 0",
                                  "1 2 350 628.3 20 400 550 200000 8 80 0 0"};
  std::vector<std::string> outlist;
  std::string tNodes = "0", tMembers = "0", tSupports = "0", tSpecs = "0", tTypes = "0", tLayers = "0",
              tRebars = "0", tOut = "0";

  std::string text() const {
    std::vector<std::string> L;
    for (int i = 1; i <= 11; ++i) L.push_back(i == 1 ? "KOLVEX5 STRUCTURE DATA FILE" : "");
    L.push_back(pad("Structure Title", 50) + title);
    L.push_back("");
    for (int v : {nmemb, nmtype, nnode, nsupn, nsupr}) {
      std::string n = std::to_string(v);
      L.push_back(std::string(50, ' ') + std::string(5 - std::min<size_t>(5, n.size()), ' ') + n);
    }
    for (int i = 0; i < 10; ++i) L.push_back("heading");
    auto block = [&](const std::vector<std::string>& b, const std::string& t, int skip) {
      for (auto& s : b) L.push_back(s);
      if (!t.empty()) L.push_back(t);
      for (int i = 0; i < skip; ++i) L.push_back("heading");
    };
    block(nodes, tNodes, 5);
    block(members, tMembers, 5);
    block(supports, tSupports, 5);
    block(specs, tSpecs, 3);
    block(types, tTypes, 5);
    block(layers, tLayers, 5);
    block(rebars, tRebars, 0);
    if (nmemb > 1000) {
      for (int i = 0; i < 5; ++i) L.push_back("heading");
      block(outlist, tOut, 0);
    }
    std::string s;
    for (auto& l : L) s += l + "\n";
    return s;
  }
};

struct Res {
  int status;  // 0 when READSTRUCT returned, else the stop status
  std::string out;
  bool input_used_up;
};

inline Res read_struct(const std::string& text, const std::string& input = "", int opt1 = 0, int opt18 = 0) {
  JobFolder d;
  if (!text.empty()) d.write("TEST.S5R", text);
  std::istringstream in(input);
  std::ostringstream out;
  EngineIO saved = IO();
  IO() = EngineIO{&out, &in, d.path()};
  reset_model();
  MDL().STRNAME = pad("TEST", 20);
  MDL().MODELOPT(OPT_COMP_BASE) = opt1;
  MDL().MODELOPT(OPT_DOWEL) = opt18;
  int st = 0;
  try {
    READSTRUCT();
  } catch (const EngineStop& s) {
    st = s.status == 0 ? 99 : s.status;
  }
  IO() = saved;
  in.peek();
  return {st, out.str(), in.eof()};
}

inline Res read_s5(const S5& s, const std::string& input = "") { return read_struct(s.text(), input); }

// The frame with four member types (column, beam, link, truss) used for the
// derived quantities; the geometry and equation tests use it as well.
inline S5 frame() {
  S5 s;
  s.title = "FRAME WITH LINKS";
  s.nmemb = 6;
  s.nmtype = 4;
  s.nnode = 6;
  s.nsupn = 2;
  s.nsupr = 5;
  s.nodes = {"1 0 0 2 1 0 2700 /", "3 0 2850 2 1 0 150 /", "5 4000 3000 2 1 0 -3000 /"};
  s.members = {"1 1 2 1 /", "2 2 3 3 2 1 1 /", "4 4 5 2 /", "5 6 5 4 /", "6 1 5 4 /"};
  s.supports = {"1 1 1 1 /", "6 1 1 0 /"};
  s.specs = {"1 30 /", "2 40 3.0 30000 2.2 0.2 1.2e-5 5000 20 2500 150 0", "3 40 /",
             "4 30 0 0 0 0 0 0 10 2400 /"};
  s.types = {"1 10 2 0 0 0 0 0 0 0 0 0 1", "2 12 2 0 200 10 420 500 200000 5 50 1.0e-5 1",
             "3 1 0 0 0 0 0 0 0 0 0 0 9", "4 1 1 0 0 0 0 0 0 0 0 0 2"};
  s.layers = {"1 40 400 0 0 10", "2 50 300 0.3 0 12", "3 400 400 0 0 1", "4 200 200 0 0 1"};
  s.rebars = {"1 1 60 1200 20 400 550 200000 8 80 0 0",  "1 2 340 1200 20 400 550 200000 8 80 0 0",
              "2 1 50 600 20 400 550 200000 8 80 0 0",   "2 2 550 1500 25 400 550 200000 8 80 0 0",
              "4 1 100 804.2 16 300 450 200000 10 100 0 0"};
  return s;
}

}  // namespace kxtest
