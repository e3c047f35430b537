#include "viewer/plots/value_extract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/plots/plots_fixture.h"

namespace {

constexpr float kUnchanged = -7.0f;  // the value before the call

struct Case {
  const char* what;
  ExtractionForm form;
  int item, code, stage, layer, bar;
  int valid;            // the flag after the call
  float value;          // m_fValue after the call
  const char* message;  // the one message box, or null
};

const char kNotListed[] = "This member is not on the detailed output list.";
constexpr ExtractionForm V = ExtractionForm::View, P = ExtractionForm::DataPlatform;

// The hand model: nodes 1-3 displaced dx = 1, 2, 3 mm (stored times the
// deformation scale 10), reactions Fx = 10, 20, 30 and Fy = 1, 2, 3; node 1
// fixed in X and Y, node 2 in X, node 3's X flag holds 2 (not a restraint).
// Members 1 and 2, only member 1 on the detailed-output list; layer g of
// member j has ex = j + 0.1 g; end-force ratio 0.0125 (j + 1).
TEST(ExtractVariableValue, CodesOnAHandModel) {
  const std::vector<Case> cases = {
      {"node displacement, divided by the deformation scale", V, 2, 0, 0, 1, 1, 1, 2.0f, nullptr},
      {"node displacement y", V, 3, 1, 0, 1, 1, 1, -4.0f, nullptr},
      {"reaction as stored", V, 3, 3, 0, 1, 1, 1, 30.0f, nullptr},
      {"node past the last", V, 4, 0, 0, 1, 1, 0, kUnchanged, "Incorrect Node No."},
      {"layer value of a listed member", V, 1, 40, 0, 2, 1, 1, 0.2f, nullptr},
      {"layer value of a member not listed", V, 2, 40, 0, 1, 1, 0, kUnchanged, kNotListed},
      {"end force of a member not listed", V, 2, 124, 0, 1, 1, 1, 200.0f, nullptr},
      {"member past the last", V, 3, 124, 0, 1, 1, 0, kUnchanged, "Incorrect Element No."},
      {"negative stage", V, 1, 0, -1, 1, 1, 0, kUnchanged, "Incorrect Input"},
      {"item 0", V, 0, 124, 0, 1, 1, 0, kUnchanged, "Incorrect Input"},
      {"item 0 of a layer code: the list answers first", V, 0, 40, 0, 1, 1, 0, kUnchanged, kNotListed},
      {"stage slot not loaded (node)", V, 1, 0, 1, 1, 1, 0, kUnchanged, "Incorrect Node No."},
      {"stage slot not loaded (member)", V, 1, 124, 1, 1, 1, 0, kUnchanged, "Incorrect Element No."},
      {"load factor", V, 1, 120, 0, 1, 1, 1, 42.5f, nullptr},
      {"load case 6", V, 6, 120, 0, 1, 1, 0, kUnchanged, "Incorrect Load Case No."},
      {"support reaction sum X: nodes 1 and 2", V, 1, 121, 0, 1, 1, 1, 30.0f, nullptr},
      {"support reaction sum Y: node 1", V, 1, 122, 0, 1, 1, 1, 1.0f, nullptr},
      {"unbalance ratio, view form in per cent", V, 2, 156, 0, 1, 1, 1, 2.5f, nullptr},
      {"unbalance ratio, data platform form", P, 2, 156, 0, 1, 1, 1, 0.025f, nullptr},
      {"convergence", V, 1, 155, 0, 1, 1, 1, 1.0004f, nullptr},
      {"crack width of layer 2", V, 1, 90, 0, 2, 1, 1, 0.1f, nullptr},
      {"crack angle lag is 0 in frame results", V, 1, 93, 0, 2, 1, 1, 0.0f, nullptr},
      {"crack code at layer L + 1", V, 1, 90, 0, 3, 1, 0, kUnchanged, "Incorrect Element No."},
      {"layer L + 1 is the member's minimum record", V, 1, 40, 0, 3, 1, 1, 0.3f, nullptr},
      {"layer 0 would read the member before", V, 1, 40, 0, 0, 1, 0, kUnchanged, "Incorrect Element No."},
      {"bar strain of bar layer 2", V, 1, 61, 0, 1, 2, 1, 3.5f, nullptr},
      {"bar layer past R", V, 1, 61, 0, 1, 3, 0, kUnchanged, "Incorrect Element No."},
      {"transverse steel is held per concrete layer", V, 1, 71, 0, 2, 1, 1, 2.5f, nullptr},
      {"fc1", V, 1, 26, 0, 1, 1, 1, 0.4f, nullptr},
      {"direction 3 steel: refused", V, 1, 80, 0, 1, 1, 0, kUnchanged, "Incorrect Element No."},
      {"direction 3 steel, member not listed", V, 2, 80, 0, 1, 1, 0, kUnchanged, kNotListed},
      {"element temperature: refused", V, 1, 154, 0, 1, 1, 0, kUnchanged, "Incorrect Element No."},
      {"element strain list never filled", V, 1, 44, 0, 1, 1, 0, kUnchanged, "Incorrect Element No."},
      {"code 157: no block", V, 1, 157, 0, 1, 1, 1, kUnchanged, nullptr},
      {"negative code: no block", V, 1, -3, 0, 1, 1, 1, kUnchanged, nullptr},
      {"rupture, view form: no block", V, 1, 146, 0, 1, 1, 1, kUnchanged, nullptr},
      {"rupture, data platform form: refused", P, 1, 146, 0, 1, 1, 0, kUnchanged, "Incorrect Element No."},
      {"truss on the frame edition: no block", P, 1, 50, 0, 1, 1, 1, kUnchanged, nullptr},
  };
  plotstest::HandModel hm;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plotstest::Messages msgs;
    CValueExtraction x(c.form);
    x.m_pSceneGraph = &hm.scene;
    x.m_nLayer = c.layer;
    x.m_nRebarLayer = c.bar;
    x.m_bValueValid = 1;
    x.m_fValue = kUnchanged;
    x.m_szValue = "before";
    x.ExtractVariableValue(c.item, c.code, c.stage);
    EXPECT_EQ(x.m_bValueValid, c.valid);
    EXPECT_FLOAT_EQ(x.m_fValue, c.value);
    if (c.message) {
      EXPECT_EQ(msgs.log, std::vector<std::string>{c.message});
      EXPECT_EQ(x.m_szValue, "before");
    } else {
      EXPECT_TRUE(msgs.log.empty());
    }
  }
}

TEST(ExtractVariableValue, TextIsTwelveWideWithFiveDecimals) {
  plotstest::HandModel hm;
  plotstest::Messages msgs;
  CValueExtraction x(ExtractionForm::View);
  x.m_pSceneGraph = &hm.scene;
  x.m_nLayer = x.m_nRebarLayer = 1;
  x.ExtractVariableValue(2, 0, 0);
  EXPECT_EQ(x.m_szValue, "     2.00000");
  // The view's unbalance value is in per cent; its text keeps the ratio.
  x.ExtractVariableValue(2, 156, 0);
  EXPECT_FLOAT_EQ(x.m_fValue, 2.5f);
  EXPECT_EQ(x.m_szValue, "     0.02500");
  // A code without a source formats the previous value again.
  x.ExtractVariableValue(1, 20, 0);  // fcx of layer 1 = -1
  EXPECT_EQ(x.m_szValue, "    -1.00000");
  x.m_fValue = 12.5f;
  x.ExtractVariableValue(1, 22, 0);
  EXPECT_EQ(x.m_szValue, "    12.50000");
  // A value too wide for a 20-character field keeps its whole text.
  hm.m->loading_conditions.SetAt(0, new CLoadingCondition(140737488355328.0f));  // 2^47
  x.ExtractVariableValue(1, 120, 0);
  EXPECT_EQ(x.m_szValue, "140737488355328.00000");
  EXPECT_TRUE(msgs.log.empty());
}

TEST(ExtractVariableValue, DetailedListOfMinusOneLetsOnlyMemberOneThrough) {
  plotstest::HandModel hm;
  hm.m->output_members.SetAt(0, new CIntCell(-1));
  plotstest::Messages msgs;
  CValueExtraction x(ExtractionForm::View);
  x.m_pSceneGraph = &hm.scene;
  x.m_nLayer = x.m_nRebarLayer = 1;
  x.ExtractVariableValue(1, 40, 0);
  EXPECT_EQ(x.m_bValueValid, 1);
  x.ExtractVariableValue(2, 40, 0);
  EXPECT_EQ(x.m_bValueValid, 0);
  EXPECT_EQ(msgs.log, std::vector<std::string>{kNotListed});
  // An empty list lets every member through.
  hm.m->output_members.RemoveAll();
  x.m_bValueValid = 1;
  x.ExtractVariableValue(2, 40, 0);
  EXPECT_EQ(x.m_bValueValid, 1);
  EXPECT_FLOAT_EQ(x.m_fValue, 1.1f);
}

TEST(ExtractVariableValue, OtherStructureTypes) {
  plotstest::HandModel hm;
  hm.m->SetStructureType(3);
  plotstest::Messages msgs;
  auto run = [&](ExtractionForm f, int item, int code) {
    CValueExtraction x(f);
    x.m_pSceneGraph = &hm.scene;
    x.m_nLayer = x.m_nRebarLayer = 1;
    x.m_fValue = kUnchanged;
    msgs.log.clear();
    x.ExtractVariableValue(item, code, 0);
    return x;
  };
  // Node codes as on the frame edition.
  EXPECT_FLOAT_EQ(run(P, 1, 0).m_fValue, 1.0f);
  // Section results belong to the frame edition only.
  EXPECT_EQ(run(P, 1, 124).m_bValueValid, 0);
  EXPECT_EQ(msgs.log, std::vector<std::string>{"Incorrect Element No."});
  // The data platform refuses a negative code here; the view has no block.
  EXPECT_EQ(run(P, 1, -1).m_bValueValid, 0);
  EXPECT_EQ(msgs.log, std::vector<std::string>{"Incorrect Input"});
  EXPECT_EQ(run(V, 1, -1).m_bValueValid, 1);
  // fc1: the data platform reads it, the view has no source.
  EXPECT_FLOAT_EQ(run(P, 1, 26).m_fValue, 0.4f);
  EXPECT_FLOAT_EQ(run(V, 1, 26).m_fValue, kUnchanged);
  // ec1: the view reads the net strains, the data platform the element
  // strain list, which this viewer never fills.
  EXPECT_FLOAT_EQ(run(V, 1, 46).m_fValue, 0.3f);
  EXPECT_EQ(run(P, 1, 46).m_bValueValid, 0);
  // Truss codes of the data platform: the truss list holds no records.
  EXPECT_EQ(run(P, 1, 50).m_bValueValid, 0);
  EXPECT_EQ(msgs.log, std::vector<std::string>{"Incorrect Truss Element No."});
}

}  // namespace
