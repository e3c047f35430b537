// Contour colouring: the mesh's colouring operations over the routines of
// contours.h, with the mesh's view fields copied in and back out.
#include <array>

#include "viewer/scene/contours.h"
#include "viewer/scene/mesh.h"

namespace {

// The view fields a colouring reads and writes, as one record.
class ContourScope {
 public:
  // Copies the mesh's view fields into st. The family, the stage count and alternate_results are
  // inputs only: the destructor does not write them back, so a colouring that changed them in st
  // would lose the change. The family must therefore be set on the mesh before the scope is built.
  explicit ContourScope(CMesh3d& mesh) : mesh_(mesh) {
    st.result_family = mesh.result_family;
    st.view_code = mesh.view_code;
    st.component = mesh.result_component;
    st.draw_mode = mesh.draw_mode;
    st.colour_mode = mesh.colour_mode;
    st.caption = mesh.caption;
    st.legend_min = mesh.legend_min;
    st.legend_max = mesh.legend_max;
    st.selected_layer = mesh.selected_layer;
    // The stage count of the stage control at call time: a colouring may come
    // before the mesh's first build has stored its own copy.
    const CStageControl* sc = mesh.StageControl();
    // Falls back in three steps: the control's count if positive, else the mesh's own count if
    // positive, else 1. With no control and a mesh count of 0 the result is 1, so the routines get
    // a stage count of at least one.
    st.stage_count = sc && sc->GetStageCount() > 0 ? sc->GetStageCount() : (mesh.stage_count > 0 ? mesh.stage_count : 1);
    st.alternate_results = mesh.alternate_results;
  }
  // Runs when the calling method returns, after its return expression has been evaluated, so the
  // routines and helpers called there still work on st. A value written straight to one of these
  // mesh fields while the scope lives is overwritten here.
  ~ContourScope() {
    mesh_.view_code = st.view_code;
    mesh_.result_component = st.component;
    mesh_.draw_mode = st.draw_mode;
    mesh_.colour_mode = st.colour_mode;
    mesh_.caption = st.caption;
    mesh_.legend_min = st.legend_min;
    mesh_.legend_max = st.legend_max;
    mesh_.selected_layer = st.selected_layer;
    // The flag is only ever raised here. A colouring that leaves st.dirty unset keeps whatever
    // dirty state the mesh already had.
    if (st.dirty) mesh_.SetDirty(1);
  }
  // Public because the methods below hand it by reference to the kx routines, whose changes reach
  // the mesh through the destructor.
  kx::ContourState st;

 private:
  // A reference, so the mesh must outlive the scope; as a local of a mesh method it does.
  CMesh3d& mesh_;
};

// The element-edition lists of the mesh as the colouring routines read them,
// each taken through its count and its records' accessors. The member pass
// also paints the mesh's point elements: by type under materials, black
// under every other family.
kx::ElementResults ElementLists(const CMesh3d& mesh) {
  // Empty slots are skipped, so a position in these vectors can be lower than the record's index
  // in the mesh list. Type and colour, or number and colour, are pushed together and stay
  // parallel.
  kx::ElementResults e;
  for (int i = 0; i < mesh.PointElementListCount(); ++i)
    if (const CPointElement* p = mesh.point_elements.GetAt(i)) {
      e.point_types.push_back(p->GetType());
      e.point_colours.push_back(p->GetColor());
    }
  // Fixes the order of the four values: average stress, crack stress, average strain, crack
  // strain. Records of the second truss list convert to the parameter type, so both lists share
  // that order.
  const auto truss = [](const CTrussResult& r) {
    return std::array<float, 4>{r.GetAverageStress(), r.GetCrackStress(), r.GetAverageStrain(), r.GetCrackStrain()};
  };
  for (int i = 0; i < mesh.TrussResultListCount(); ++i)
    if (const CTrussResult* r = mesh.truss_results.GetAt(i)) e.truss.push_back(truss(*r));
  for (int i = 0; i < mesh.TrussResultList2Count(); ++i)
    if (const CTrussResult2* r = mesh.truss_results2.GetAt(i)) e.truss2.push_back(truss(*r));
  for (int i = 0; i < mesh.BondElementListCount(); ++i)
    if (const CBondElement* b = mesh.bond_elements.GetAt(i)) {
      e.bond_numbers.push_back(b->GetElementNumber());
      e.bond_colours.push_back(b->GetColor());
    }
  for (int i = 0; i < mesh.BondElementList2Count(); ++i)
    if (const CBondElement2* b = mesh.bond_elements2.GetAt(i)) {
      e.bond_numbers2.push_back(b->GetElementNumber());
      e.bond_colours2.push_back(b->GetColor());
    }
  // Six values per record, in component order 0 to 5, read through a mix of indexed and named
  // accessors. Reordering them would shift which component a colouring picks.
  for (int i = 0; i < mesh.BondSlipListCount(); ++i)
    if (const CBondSlipRecord* r = mesh.bond_slips.GetAt(i))
      e.bond_slip.push_back({r->GetValue(0), r->GetValue1(), r->GetValue2(), r->GetValue(3), r->GetValue(4),
                             r->GetValue5()});
  for (int i = 0; i < mesh.TemperatureListCount(); ++i)
    if (const CTemperatureRecord* r = mesh.temperatures.GetAt(i)) e.temperatures.push_back(r->GetTemperature());
  // For element strains and stresses only the counts are passed on, not the values.
  e.element_strains = mesh.ElementStrainListCount();
  e.element_stresses = mesh.ElementStressListCount();
  return e;
}

// The colours the routines gave the point and bond elements, back into
// their records.
void StoreElementColours(CMesh3d& mesh, const kx::ElementResults& e) {
  // k counts the records found, not the slots, and must skip the same empty slots as ElementLists.
  // With slots A, empty, C there are two colours: A takes colour 0 and C takes colour 1, although
  // C sits at index 2. The lists must not change between the two calls. The size test ends the
  // loop if there are fewer colours than records.
  size_t k = 0;
  for (int i = 0; i < mesh.PointElementListCount() && k < e.point_colours.size(); ++i)
    if (CPointElement* p = mesh.point_elements.GetAt(i)) p->GetColor() = e.point_colours[k++];
  // Each list has its own colour vector, so the count starts again at 0.
  k = 0;
  for (int i = 0; i < mesh.BondElementListCount() && k < e.bond_colours.size(); ++i)
    if (CBondElement* b = mesh.bond_elements.GetAt(i)) b->GetColor() = e.bond_colours[k++];
  k = 0;
  for (int i = 0; i < mesh.BondElementList2Count() && k < e.bond_colours2.size(); ++i)
    if (CBondElement2* b = mesh.bond_elements2.GetAt(i)) b->GetColor() = e.bond_colours2[k++];
}

// After a member pass of another family than materials.
int BlackenPointElements(CMesh3d& mesh, const kx::ContourState& st, int result) {
  // Without a dirty state the points keep their colours. st is a reference to the scope's record,
  // and the colouring call is itself an argument, so it has finished before this test reads the
  // flag, whatever order the arguments are evaluated in.
  if (st.dirty)
    for (int i = 0; i < mesh.point_elements.GetSize(); ++i)
      if (CPointElement* p = mesh.point_elements.GetAt(i)) p->SetColor(0, 0, 0);
  // Handed through unchanged, which lets callers wrap the colouring call in their return
  // statement.
  return result;
}

}  // namespace

// Without a table the method leaves before the scope exists, so no view field is copied and the
// dirty flag stays as it was.
void CMesh3d::ColorNodesByHeight(const CSpectrumTable* table) {
  if (!table) return;
  ContourScope s(*this);
  kx::ColorNodesByHeight(*this, s.st, *table);
}

void CMesh3d::ColorNodesUniform(float red, float green, float blue) {
  ContourScope s(*this);
  kx::ColorNodesUniform(*this, s.st, red, green, blue);
}

void CMesh3d::ColorNodesByValues(const std::vector<float>& values, int n) {
  ContourScope s(*this);
  kx::ColorNodesByValues(*this, s.st, values, n);
}

// The lists are filled, passed for the routine to recolour, then stored back. The scope ends last,
// so a dirty mark is set after the records have their new colours.
void CMesh3d::ColorMembersByValues(const std::vector<float>& values, int n) {
  ContourScope s(*this);
  kx::ElementResults e = ElementLists(*this);
  kx::ColorMembersByValues(*this, s.st, values, n, &e);
  StoreElementColours(*this, e);
}

// The caption is taken by value, so a caller may pass the mesh's own caption although the scope
// rewrites that field on return. No element lists are gathered for this family.
int CMesh3d::ColorByDisplacement(int view, int component, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  return kx::ColorByDisplacement(*this, s.st, view, component, drawMode, colourMode, caption);
}

int CMesh3d::ColorByReaction(int view, int component, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  return kx::ColorByReaction(*this, s.st, view, component, drawMode, colourMode, caption);
}

// Point colours come back through the lists here rather than being blackened, since under
// materials they depend on the point type. There is no result code to return.
void CMesh3d::ColorByMaterial(int view, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  kx::ElementResults e = ElementLists(*this);
  kx::ColorByMaterial(*this, s.st, view, drawMode, colourMode, caption, &e);
  StoreElementColours(*this, e);
}

// The lists are const: the routine reads them and nothing is stored back. The points are blackened
// directly in the mesh instead. The total strain, principal stress, principal strain and
// temperature methods follow the same pattern.
int CMesh3d::ColorByTotalStress(int view, int component, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  const kx::ElementResults e = ElementLists(*this);
  return BlackenPointElements(*this, s.st, kx::ColorByTotalStress(*this, s.st, view, component, drawMode, colourMode, caption, &e));
}

int CMesh3d::ColorByTotalStrain(int view, int component, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  const kx::ElementResults e = ElementLists(*this);
  return BlackenPointElements(*this, s.st, kx::ColorByTotalStrain(*this, s.st, view, component, drawMode, colourMode, caption, &e));
}

int CMesh3d::ColorByPrincipalStress(int view, int component, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  const kx::ElementResults e = ElementLists(*this);
  return BlackenPointElements(*this, s.st, kx::ColorByPrincipalStress(*this, s.st, view, component, drawMode, colourMode, caption, &e));
}

int CMesh3d::ColorByPrincipalStrain(int view, int component, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  const kx::ElementResults e = ElementLists(*this);
  return BlackenPointElements(*this, s.st, kx::ColorByPrincipalStrain(*this, s.st, view, component, drawMode, colourMode, caption, &e));
}

// Here the routine may change the colours in the lists, so they are stored back before the result
// is returned, and BlackenPointElements is not used.
int CMesh3d::ColorByTrussResult(int view, int component, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  kx::ElementResults e = ElementLists(*this);
  const int r = kx::ColorByTrussResult(*this, s.st, view, component, drawMode, colourMode, caption, &e);
  StoreElementColours(*this, e);
  return r;
}

// Needs no element lists, so none are gathered; the points are still blackened once the state is
// dirty.
int CMesh3d::ColorByReinforcement(int view, int component, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  return BlackenPointElements(*this, s.st, kx::ColorByReinforcement(*this, s.st, view, component, drawMode, colourMode, caption));
}

int CMesh3d::ColorByTemperature(int view, int component, int drawMode, int colourMode, std::string caption) {
  ContourScope s(*this);
  const kx::ElementResults e = ElementLists(*this);
  return BlackenPointElements(*this, s.st, kx::ColorByTemperature(*this, s.st, view, component, drawMode, colourMode, caption, &e));
}

// Takes no view or caption, so the scope carries the mesh's current ones into the routine. Bond
// colours return through the lists, as point colours do.
int CMesh3d::ColorByBondSlip(int component, int drawMode, int colourMode) {
  ContourScope s(*this);
  kx::ElementResults e = ElementLists(*this);
  const int r = kx::ColorByBondSlip(*this, s.st, component, drawMode, colourMode, &e);
  StoreElementColours(*this, e);
  return r;
}

int CMesh3d::ColorByMemberEndForce(int component, int drawMode, int colourMode) {
  ContourScope s(*this);
  return BlackenPointElements(*this, s.st, kx::ColorByMemberEndForce(*this, s.st, component, drawMode, colourMode));
}

int CMesh3d::ColorByMemberDeformation(int component, int drawMode, int colourMode) {
  ContourScope s(*this);
  return BlackenPointElements(*this, s.st, kx::ColorByMemberDeformation(*this, s.st, component, drawMode, colourMode));
}

// Dispatches on the mesh's current family, which the caller must have set beforehand. Bond slip,
// end forces and deformations ignore the view and caption given here, and materials ignores the
// component.
int CMesh3d::ApplyResultFamily(int view, int component, int drawMode, int colourMode, const std::string& caption) {
  switch (result_family) {
    case kFamilyDisplacements: return ColorByDisplacement(view, component, drawMode, colourMode, caption);
    case kFamilyReactions: return ColorByReaction(view, component, drawMode, colourMode, caption);
    // ColorByMaterial returns nothing, so 1 is reported in its place.
    case kFamilyMaterials: ColorByMaterial(view, drawMode, colourMode, caption); return 1;
    case kFamilyTotalStress: return ColorByTotalStress(view, component, drawMode, colourMode, caption);
    case kFamilyTotalStrain: return ColorByTotalStrain(view, component, drawMode, colourMode, caption);
    case kFamilyPrincipalStress: return ColorByPrincipalStress(view, component, drawMode, colourMode, caption);
    case kFamilyPrincipalStrain: return ColorByPrincipalStrain(view, component, drawMode, colourMode, caption);
    case kFamilyTruss: return ColorByTrussResult(view, component, drawMode, colourMode, caption);
    case kFamilyReinforcement: return ColorByReinforcement(view, component, drawMode, colourMode, caption);
    case kFamilyTemperature: return ColorByTemperature(view, component, drawMode, colourMode, caption);
    case kFamilyBondSlip: return ColorByBondSlip(component, drawMode, colourMode);
    case kFamilyEndForces: return ColorByMemberEndForce(component, drawMode, colourMode);
    case kFamilyDeformations: return ColorByMemberDeformation(component, drawMode, colourMode);
    // A family without a case, such as kFamilyNone, returns 0 before any scope is built, leaving
    // colours, view fields and dirty flag untouched.
    default: return 0;
  }
}
