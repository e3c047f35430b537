// The colour legend of jobs the engine has just run: for every result family
// the frame edition offers, at several stages and at two deformation
// factors, the legend's first and last value read as the lowest and highest
// value of that family in the stage file, over the nodes or members the
// contour colours, to the digits the legend prints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"
#include "viewer/overlays/legend_model.h"
#include "viewer/scene/mesh.h"

using namespace overlays;

namespace {

using Row = std::vector<double>;

// The numeric rows under the first line holding title at or after from,
// up to the first line that is not numbers once rows have begun.
std::vector<Row> Table(const std::string& text, const std::string& title, size_t from = 0) {
  std::vector<Row> rows;
  size_t at = text.find(title, from);
  if (at == std::string::npos) return rows;
  std::istringstream in(text.substr(text.find('\n', at) + 1));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Row row;
    std::string w;
    bool numeric = true;
    while (numeric && words >> w) {
      char* e = nullptr;
      const double v = std::strtod(w.c_str(), &e);
      numeric = *e == 0;
      row.push_back(v);
    }
    if (numeric && !row.empty()) rows.push_back(row);
    else if (!rows.empty()) break;
  }
  return rows;
}

// Where a family's values stand in the stage file.
enum class Source {
  kNodes,       // one row per node
  kSupports,    // rows of the supports; the other nodes are coloured by 0
  kMembers,     // one row per member; a missing column reads 0
  kUnbalanced,  // the largest |unbalanced / end force| of each member
  kLayer,       // layer 1 of each member section block
};

struct Family {
  int family, component;
  Source source;
  const char* table;  // title of the table (for a layer: within each block)
  size_t column;      // column of the row, the row's number being column 0
};

const Family kFamilies[] = {
    {1, 1, Source::kNodes, "JOINT DISPLACEMENTS", 1},
    {1, 2, Source::kNodes, "JOINT DISPLACEMENTS", 2},
    {1, 6, Source::kNodes, "JOINT DISPLACEMENTS", 3},
    {2, 1, Source::kSupports, "SUPPORT REACTIONS", 1},
    {2, 2, Source::kSupports, "SUPPORT REACTIONS", 2},
    {2, 6, Source::kSupports, "SUPPORT REACTIONS", 3},
    {5, 7, Source::kLayer, "CONCRETE STRESSES", 1},
    {5, 8, Source::kLayer, "CONCRETE STRESSES", 2},
    {5, 10, Source::kLayer, "CONCRETE STRESSES", 3},
    {7, 4, Source::kLayer, "CONCRETE STRESSES", 4},
    {7, 5, Source::kLayer, "CONCRETE STRESSES", 5},
    {6, 7, Source::kLayer, "NET STRAINS", 3},
    {6, 8, Source::kLayer, "NET STRAINS", 4},
    {6, 10, Source::kLayer, "NET STRAINS", 5},
    {8, 1, Source::kLayer, "NET STRAINS", 9},
    {8, 2, Source::kLayer, "NET STRAINS", 10},
    {8, 4, Source::kLayer, "NET STRAINS", 6},
    {8, 5, Source::kLayer, "NET STRAINS", 7},
    {10, 1, Source::kLayer, "LONGITUDINAL REINFORCEMENT", 3},
    {10, 5, Source::kLayer, "LONGITUDINAL REINFORCEMENT", 5},
    {10, 9, Source::kLayer, "LONGITUDINAL REINFORCEMENT", 4},
    {10, 13, Source::kLayer, "LONGITUDINAL REINFORCEMENT", 6},
    // Direction 2 of the menu shows the transverse reinforcement.
    {10, 2, Source::kLayer, "TRANSVERSE REINFORCEMENT", 1},
    {10, 6, Source::kLayer, "TRANSVERSE REINFORCEMENT", 3},
    {10, 10, Source::kLayer, "TRANSVERSE REINFORCEMENT", 2},
    {10, 14, Source::kLayer, "TRANSVERSE REINFORCEMENT", 4},
    {14, 1, Source::kMembers, "MEMBER END FORCES", 1},
    {14, 2, Source::kMembers, "MEMBER END FORCES", 2},
    {14, 3, Source::kMembers, "MEMBER END FORCES", 3},
    {14, 4, Source::kMembers, "MEMBER END FORCES", 4},
    {14, 5, Source::kMembers, "MEMBER END FORCES", 5},
    {14, 6, Source::kMembers, "MEMBER END FORCES", 6},
    {14, 7, Source::kUnbalanced, "", 0},
    {15, 1, Source::kMembers, "MEMBER DEFORMATIONS", 1},
    {15, 2, Source::kMembers, "MEMBER DEFORMATIONS", 2},
    {15, 3, Source::kMembers, "MEMBER DEFORMATIONS", 3},
    {15, 4, Source::kMembers, "MEMBER DEFORMATIONS", 4},
    {15, 5, Source::kMembers, "MEMBER DEFORMATIONS", 5},
    {15, 6, Source::kMembers, "MEMBER DEFORMATIONS", 6},
    {15, 7, Source::kMembers, "MEMBER DEFORMATIONS", 7},
};

struct Range {
  double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

double Cell(const Row& r, size_t c) { return c < r.size() ? r[c] : 0.0; }

// The family's range in the stage file's text.
Range FileRange(const std::string& text, const Family& f, int nodes) {
  Range r;
  switch (f.source) {
    case Source::kNodes:
    case Source::kMembers:
      for (const Row& row : Table(text, f.table)) r.add(Cell(row, f.column));
      break;
    case Source::kSupports: {
      const auto rows = Table(text, f.table);
      for (const Row& row : rows) r.add(Cell(row, f.column));
      if (int(rows.size()) < nodes) r.add(0.0);
      break;
    }
    case Source::kUnbalanced: {
      const auto ends = Table(text, "MEMBER END FORCES");
      const auto unbalanced = Table(text, "RESTORING FORCES");
      for (size_t m = 0; m < unbalanced.size() && m < ends.size(); ++m) {
        double ratio = -3.4e38;
        for (size_t k = 0; k < 6; ++k) {
          const float end = float(Cell(ends[m], k + 1));
          if (end != 0.0f) ratio = std::max(ratio, double(std::fabs(float(Cell(unbalanced[m], 4 + k % 3)) / end)));
        }
        r.add(ratio);
      }
      break;
    }
    case Source::kLayer:
      for (size_t at = text.find("MEMBER :"); at != std::string::npos; at = text.find("MEMBER :", at + 1)) {
        const size_t next = text.find("MEMBER :", at + 1);
        const size_t table = text.find(f.table, at);
        if (table == std::string::npos || (next != std::string::npos && table > next)) continue;
        const auto rows = Table(text, f.table, at);
        if (!rows.empty()) r.add(Cell(rows[0], f.column));
      }
      break;
  }
  return r;
}

struct Case {
  const char* example;
  const char* prefix;  // stage files: prefix, "_", two digits, ".A5E"
  std::vector<int> stages;
};

class LegendOfAJob : public ::testing::TestWithParam<Case> {};

TEST_P(LegendOfAJob, ShowsTheLowestAndHighestValueOfTheStageFile) {
  const Case& c = GetParam();
  vdtest::Folder job;
  ASSERT_TRUE(job.run_example(c.example)) << job.get("console.txt").substr(0, 2000);
  vdtest::MessageLog log;
  for (const float factor : {1.0f, 10.0f}) {
    CResultReader reader;
    reader.SetMeshFactory([] { return new CMesh3d; });
    CSceneGraph3d scene;
    ASSERT_EQ(reader.LoadJobResults(job.path("KOLVEX.JOB"), scene), 1);
    auto* mesh = dynamic_cast<CMesh3d*>(scene.GetSceneObject(0));
    ASSERT_NE(mesh, nullptr);
    CStageControl* sc = mesh->StageControl();
    ASSERT_NE(sc, nullptr);
    // The drawing's deformation factor, as the View Options set it: the
    // stages read from now on are drawn at it.
    sc->SetDeformationScale(sc->GetModelScale() * factor);
    for (const int stage : c.stages) {
      mesh->current_stage_index = stage - 1;
      sc->SetCurrentStage(stage - 1);
      mesh->ReadNextStageFile(stage - 1);
      ASSERT_EQ(mesh->last_stage_status, 1) << c.example << " stage " << stage;
      char name[64];
      std::snprintf(name, sizeof name, "%s_%02d.A5E", c.prefix, stage);
      const std::string text = job.get(name);
      ASSERT_FALSE(text.empty()) << name;
      for (const Family& f : kFamilies) {
        const bool byNode = f.family == 1 || f.family == 2;
        mesh->result_family = f.family;
        mesh->selected_layer = 1;
        mesh->ApplyResultFamily(1, f.component, 0, byNode ? 0 : 1, "legend");
        const LegendFrame shown = RefreshLegend(*mesh, f.family, mesh->result_component);
        const Range file = FileRange(text, f, mesh->GetNodeCount());
        ASSERT_LE(file.lo, file.hi) << name << " family " << f.family << " component " << f.component;
        const std::string where = std::string(name) + " x" + std::to_string(int(factor)) + " family " +
                                  std::to_string(f.family) + " component " + std::to_string(f.component);
        EXPECT_EQ(shown.values[0], FormatLegendNumber(float(file.lo))) << where;
        if (file.lo < file.hi) {
          EXPECT_EQ(shown.values[19], FormatLegendNumber(float(file.hi))) << where;
        }
      }
    }
  }
  EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

INSTANTIATE_TEST_SUITE_P(Examples, LegendOfAJob,
                         ::testing::Values(Case{"pushover", "PUSH", {2, 8, 14}}, Case{"portal-eqr", "PORT", {1, 5}}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.example) == "pushover" ? "Pushover" : "PortalEqr";
                         });

}  // namespace
