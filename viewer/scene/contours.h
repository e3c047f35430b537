// Contour colourings of the result families: each checks that its family
// has data (else the family's message and no change), stores the view state
// of the picture, takes one value per node or member of the stage shown and
// paints the node or member colours through the default contour table.
//
// The routines work on the mesh's data and on a ContourState that CMesh3d
// copies its view fields into and back out of, so they are tested without
// GL. Values are taken at the result stage index (slot 0 on the frame path).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "viewer/data/colour.h"
#include "viewer/data/mesh_data.h"
#include "viewer/scene/result_family.h"

namespace kx {


struct ContourState {
  int result_family = 0;  // set by the caller before the colouring
  int view_code = 0;
  int component = 0;
  int draw_mode = 0;
  int colour_mode = 0;
  std::string caption = " No DATA";
  float legend_min = 0.0f, legend_max = 0.00001f;
  int selected_layer = 1;
  int stage_count = 1;  // stage count of the mesh (below 1 counts as 1)
  int alternate_results = 0;
  bool dirty = false;   // set when the display list must be rebuilt
};

// Lists of the element editions, which the frame edition never fills: the
// colourings test them in their data checks and colour them when present.
// Per-stage lists hold count + 2 records a stage, like the node results.
struct ElementResults {
  // Truss results of members and of point elements: average stress, stress
  // at crack, average strain, strain at crack.
  std::vector<std::array<float, 4>> truss, truss2;
  std::vector<int> point_types;  // point elements: type number and colour
  std::vector<CRgba> point_colours;
  std::vector<int> bond_numbers, bond_numbers2;  // the two bond-element lists
  std::vector<CRgba> bond_colours, bond_colours2;
  std::vector<std::array<float, 6>> bond_slip;  // bond-slip records
  std::vector<float> temperatures;              // layered like the concrete layers
  int element_strains = 0, element_stresses = 0;  // record counts of the element lists
};

void ColorNodesByHeight(CMesh3dData& mesh, ContourState& st, const CSpectrumTable& table);
void ColorNodesUniform(CMesh3dData& mesh, ContourState& st, float r, float g, float b);
void ColorNodesByValues(CMesh3dData& mesh, ContourState& st, const std::vector<float>& v, int n);
void ColorMembersByValues(CMesh3dData& mesh, ContourState& st, const std::vector<float>& v, int n,
                          ElementResults* elements = nullptr);

int ColorByDisplacement(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                        const std::string& caption);
int ColorByReaction(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                    const std::string& caption);
void ColorByMaterial(CMesh3dData& m, ContourState& st, int view, int draw, int colour, const std::string& caption,
                     ElementResults* elements = nullptr);
int ColorByTotalStress(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                       const std::string& caption, const ElementResults* elements = nullptr);
int ColorByTotalStrain(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                       const std::string& caption, const ElementResults* elements = nullptr);
int ColorByPrincipalStress(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                           const std::string& caption, const ElementResults* elements = nullptr);
int ColorByPrincipalStrain(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                           const std::string& caption, const ElementResults* elements = nullptr);
int ColorByReinforcement(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                         const std::string& caption);
int ColorByTemperature(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                       const std::string& caption, const ElementResults* elements = nullptr);
int ColorByTrussResult(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                       const std::string& caption, ElementResults* elements = nullptr);
int ColorByBondSlip(CMesh3dData& m, ContourState& st, int component, int draw, int colour,
                    ElementResults* elements = nullptr);
int ColorByMemberEndForce(CMesh3dData& m, ContourState& st, int component, int draw, int colour);
int ColorByMemberDeformation(CMesh3dData& m, ContourState& st, int component, int draw, int colour);

}  // namespace kx
