// The drawing half of a loaded job's scene object.
//
// CMesh3d adds to the data the readers fill (CMesh3dData) the view state that
// the document and view commands set, and the drawing that compiles the whole
// picture into one GL display list. The list is rebuilt only when the view
// state changed (the dirty flag) and otherwise just called, so ordinary
// repaints cost one glCallList.
//
// Coordinates are the normalised scene coordinates of the node records.
// Colours kept here are Windows-style COLORREF values, 0x00BBGGRR (red in the
// low byte), given to glColor3f as bytes / 255; colours of records are CRgba,
// given to glColor3ub.
//
// Every drawing operation issues immediate-mode GL into the list being
// compiled and returns 1. Members are drawn with the names (member index,
// member number) on the name stack, so a selection hit tells which member it
// was. Drawers leave no GL state behind: each saves and restores the complete
// attribute state around what it changes.
//
// Message boxes raised while a list is being compiled are held and shown after
// the list is closed, once per text: a modal box would otherwise repaint the
// view, and so re-enter the build, while the list is still open.
#pragma once
#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "viewer/data/mesh_data.h"
#include "viewer/scene/element_records.h"
#include "viewer/scene/result_family.h"
#include "viewer/scene/view_options.h"

namespace kx {
struct BandFrame;
struct GlyphContext;
}
namespace scene {
class GlyphQuadList;
}

// COLORREF from red, green and blue bytes.
constexpr unsigned RgbRef(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr unsigned RefRed(unsigned c) { return c & 0xFF; }
constexpr unsigned RefGreen(unsigned c) { return (c >> 8) & 0xFF; }
constexpr unsigned RefBlue(unsigned c) { return (c >> 16) & 0xFF; }

// Draw modes: 0 the frame picture, 1 the face-filled frame, 3 with point
// elements.
enum DrawMode : int { kDrawFrame = 0, kDrawFilled = 1, kDrawPoints = 3 };

// Reinforcement kind of a component of the reinforcement family: 1, 5, 9, 13
// kind 0; 2, 6, 10, 14 kind 1; 3, 7, 11, 15 kind 2; 4, 8, 12, 16 kind 3;
// -1 for any other component.
int ReinforcementKind(int component);

// Colour modes: 0 node colours, 1 element colours.
enum ColorMode : int { kColorByNode = 0, kColorByElement = 1 };

// Load kinds to draw.
enum LoadKind : int { kLoadNone = 0, kLoadJointForces = 1, kLoadImposedDisplacements = 2 };

class CMesh3d : public CMesh3dData {
 public:
  static constexpr int kObjectType = 5;

  CMesh3d();
  ~CMesh3d() override;

  // ---- the scene object and its display list --------------------------------
  // Renders the mesh (RenderDisplayList); the scene graph calls it every draw.
  int BuildList() override;
  virtual int GetObjectType();
  // Compiles the picture into a new list: 1 when a list was compiled, 0 when
  // the current one stays, no list name is available or there are no nodes.
  virtual int BuildDisplayList();
  // Rebuilds the list when needed and calls it: 1 when it was called.
  int RenderDisplayList();

  // ---- drawing operations, in the order of the mesh's virtual operations ----
  virtual int DrawSupports(int nodeCount);                 // mesh_supports.cpp
  virtual int DrawLoads(int nodeCount);                    // mesh_loads.cpp
  // Element-edition drawers (mesh_elements.cpp). A colour pass of 0 draws
  // in dark blue, 1 in the element or node colours.
  virtual int DrawNodePoints();
  // Vertices only: the caller opens and closes the primitive.
  virtual int DrawRestrainedNodes(int unused, int count);
  virtual int DrawQuadElements(int count, int colourPass);
  virtual int DrawQuadCracks(unsigned count);
  virtual int DrawQuadContours();
  virtual int DrawTriangleElements(int count, int colourPass);
  virtual int DrawTriangleCracks(unsigned count);
  virtual int DrawTriangleContours();
  virtual int DrawMembers(int memberCount);                // mesh_members.cpp
  virtual int DrawMemberSections(int nodeCount, int memberCount);  // mesh_sections.cpp
  virtual int DrawDeformedFrame(int nodeCount, int memberCount);   // mesh_deformed.cpp
  virtual int DrawJointsAndDiagrams(int nodeCount);        // mesh_joints.cpp
  virtual int DrawNumberLabels(int nodeCount, int memberCount);  // mesh_labels.cpp
  virtual int DrawMemberTypeLabels(int memberCount);
  virtual int DrawMemberLengthLabels(int memberCount);
  virtual int DrawPointElements(int count);                // mesh_members.cpp
  // (the stage-file reading operations come from CMesh3dData)
  virtual int DrawBondElements(int count);                 // mesh_elements.cpp
  virtual int DrawBondElements2(int count);
  virtual int DrawStripElements(int count, int colourPass);
  virtual int DrawStripPoints(int count);
  virtual int DrawFanElements(int count, int colourPass);
  virtual int DrawFanPoints(int count);

  // ---- the x-y response plot (mesh_plot.cpp) ----
  virtual int DrawResponsePlot();
  // Stores the Axis Change settings and switches plot mode on: 0 accepted,
  // 1 rejected (all four limits 0: nothing stored; otherwise stored, plot
  // mode unchanged).
  int SetPlotParameters(float xMin, float xMax, float yMin, float yMax, std::string xLabel, std::string yLabel,
                        float xTick, float yTick, int xLabelEvery, int yLabelEvery, int xDigits, int yDigits,
                        int xAuto, int yAuto, std::string title);
  // Nearest integer, halves away from zero.
  static int RoundHalfAway(float value);

  // ---- hotspots, section cuts and member views (mesh_hotspots.cpp) ----
  virtual int FindNodeHotspots(float lower, float upper);
  virtual int FindElementHotspots(float lower, float upper);
  virtual int FindMemberHotspots(float lower, float upper, int lowerLayer, int upperLayer);
  virtual int FindLayerHotspots(float lower, float upper);
  virtual int DrawHotspotWireframe();
  // Bounds to 0 and no variable chosen; mode, categories, range modes and
  // hits stay as they are.
  void ResetHotspots();
  // The chosen hotspot variable, -1 for none.
  int HotspotVariableChosen() const;
  // The hotspot colour of a concrete layer (or bar layer) of the searched
  // member, set with glColor: hotspot colour 1 for a between hit, 2 for an
  // over hit; false for no hit or with the category off.
  bool SetHotspotLayerColor(bool rebar, int layer) const;
  virtual int DrawSectionYZ(float& cut, int flag);
  virtual int DrawSectionXZ(float& cut, int flag);
  virtual int DrawSectionXY(float& cut, int flag);
  virtual int DrawMemberCrackView(int member);
  virtual int DrawMemberLayerView(int member);
  // Colour of concrete layer `layer` (0-based) of a member for the family
  // shown, and of rebar layer `layer`; both set the current GL colour.
  virtual void SetResultColor(int memberNumber, int layer, int family);
  virtual void SetReinforcementColor(int memberNumber, int layer, int family);

  // ---- glyph size and node symbols (mesh_supports.cpp, mesh_loads.cpp) ----
  // Computes the glyph size once from the grid spacing: 1 when computed now.
  int ComputeGlyphSize();
  // Support symbols at a node (direction code, drawing plane, position); the
  // section-cut restraint drawing calls them directly.
  int DrawRollerGlyph(int code, int plane, float x, float y, float z);
  int DrawPinGlyph(int code, int plane, float x, float y, float z);
  int DrawFixedGlyph(int code, int plane, float x, float y, float z);
  int DrawRotationRestraintGlyph(int xSide, int ySide, int zSide, int kind, int node, float x1, float y1, float z1,
                                 float x2, float y2, float z2);
  // Load symbols: force arrows along an axis and moment rings about one, in
  // a contour-table colour with the glyph outline colour, or outlines only.
  int DrawForceArrow(int code, int axis, float value, int colour, float x, float y, float z);
  int DrawForceArrowOutline(int code, int axis, float value, float x, float y, float z);
  int DrawMomentArc(int code, int axis, float value, int colour, float x, float y, float z);
  int DrawMomentArcOutline(int code, int axis, float value, float x, float y, float z);
  // Local-axis moment arrows of shell nodes (kind 6 or 7).
  int DrawLocalMomentArrow(int kind, float value, int colour, int node, float x, float y, float z);
  int DrawLocalMomentArrowOutline(int kind, float value, int node, float x, float y, float z);

  // ---- contour colouring (mesh_contours.cpp) ----
  // Family routines: 0 when the family has no data (after its message).
  void ColorNodesByHeight(const CSpectrumTable* table);
  void ColorNodesUniform(float red, float green, float blue);
  void ColorNodesByValues(const std::vector<float>& values, int n);
  void ColorMembersByValues(const std::vector<float>& values, int n);
  int ColorByDisplacement(int view, int component, int drawMode, int colourMode, std::string caption);
  int ColorByReaction(int view, int component, int drawMode, int colourMode, std::string caption);
  void ColorByMaterial(int view, int drawMode, int colourMode, std::string caption);
  int ColorByTotalStress(int view, int component, int drawMode, int colourMode, std::string caption);
  int ColorByTotalStrain(int view, int component, int drawMode, int colourMode, std::string caption);
  int ColorByPrincipalStress(int view, int component, int drawMode, int colourMode, std::string caption);
  int ColorByPrincipalStrain(int view, int component, int drawMode, int colourMode, std::string caption);
  int ColorByTrussResult(int view, int component, int drawMode, int colourMode, std::string caption);
  int ColorByReinforcement(int view, int component, int drawMode, int colourMode, std::string caption);
  int ColorByTemperature(int view, int component, int drawMode, int colourMode, std::string caption);
  int ColorByBondSlip(int component, int drawMode, int colourMode);
  int ColorByMemberEndForce(int component, int drawMode, int colourMode);
  int ColorByMemberDeformation(int component, int drawMode, int colourMode);
  // The colouring of the mesh's result family with these arguments, as a
  // stage step re-applies it: the routine's result, or 0 and no change for
  // no family or a code outside the table.
  int ApplyResultFamily(int view, int component, int drawMode, int colourMode, const std::string& caption);
  // The diagram scale S of the force diagrams: the View Options value when
  // set, else the stage control's deformation factor; and whether the panel
  // asks for the diagram values.
  float DiagramScale() const;
  int DiagramValues() const { return view_options ? view_options->GetDiagramValues() : 0; }
  // The glyph size, scale, outline colour, cut flags and deformed flag the
  // symbol drawers work with.
  kx::GlyphContext GlyphView() const;
  // Local-axis matrix of a node (row by row), the identity without a list.
  std::array<float, 9> LocalAxes(int node) const;

  // ---- view-state commands ----
  int ShowDeformedShape(unsigned char show);
  int ShowCrackPattern(unsigned char show);
  GLenum SetPolygonMode(GLenum mode);
  int SetViewCode(int code);
  int SetDrawMode(int mode);
  unsigned char SetSupportDisplay(unsigned char show, int sizeType);
  // Shows or hides the support symbols at the glyph scale the last size
  // command set, so the drawing keeps the size the Restraint items check.
  unsigned char ShowSupportSymbols(unsigned char show);
  unsigned char StepGlyphScale(unsigned char show, int direction);
  int SetLoadDisplay(int kind, int loadCase);
  // The current stage from the stage control; the stage slot the drawing
  // reads follows it.
  int SetCurrentStage();
  // The stage slot the drawing reads for the current stage.
  void FollowCurrentStage();
  int PreviousStage();
  int NextStage();
  int SetWireframeThickness(int width);
  void SetColorMode(int mode);
  int ApplyColorMode(int mode);
  void SetPlotMode(int flag);

  // Absolute value of a float: x when x is 0 or more, else -x.
  static float AbsF(float x) { return x >= 0 ? x : -x; }

  // ---- list counts ----
  int LoadListCount(int loadCase) const;
  int CrackLineListCount() const { return quad_crack_lines.GetSize(); }
  int LocalAxisListCount() const { return local_axes.GetSize(); }
  int MemberTypeOfMemberListCount() const { return member_type_of_member.GetSize(); }
  int TemperatureListCount() const { return temperatures.GetSize(); }
  int PointElementListCount() const { return point_elements.GetSize(); }
  int QuadElementListCount() const { return quad_elements.GetSize(); }
  int TriangleElementListCount() const { return triangle_elements.GetSize(); }
  int ContourQuadListCount() const { return contour_quads.GetSize(); }
  int ContourTriangleListCount() const { return contour_triangles.GetSize(); }
  int StripElementListCount() const { return strip_elements.GetSize(); }
  int StripPointListCount() const { return strip_points.GetSize(); }
  int FanElementListCount() const { return fan_elements.GetSize(); }
  int FanPointListCount() const { return fan_points.GetSize(); }
  int BondElementListCount() const { return bond_elements.GetSize(); }
  int BondElementList2Count() const { return bond_elements2.GetSize(); }
  int BondSlipListCount() const { return bond_slips.GetSize(); }
  int TrussResultListCount() const { return truss_results.GetSize(); }
  int TrussResultList2Count() const { return truss_results2.GetSize(); }
  int ElementStrainListCount() const { return element_strains.GetSize(); }
  int ElementStressListCount() const { return element_stresses.GetSize(); }

  // ---- eye-space legends and text utilities (mesh_overlays.cpp) ----
  void DrawTwentyStepLegendBar(const CSpectrumTable& table);
  void DrawMemberTypeLegendBar(const CSpectrumTable& table);
  void DrawSevenStepLegendBar(const CSpectrumTable& table);
  void DrawLoadGroupLegendBar(const CSpectrumTable& table);
  void DrawLegendValueColumn();
  void DrawLegendNumberColumn();
  void DrawSupportRestraintLegend();
  int* GetResultStageIndex(int* out) const;
  using CMesh3dData::GetResultStageIndex;
  void BuildBitmapFont();
  void DeleteBitmapFont();
  int InitGLState();
  int DrawAnimatedCaption();
  int LoadTextureBitmap();
  void DrawTexturedSquare();
  // The base of the outline-font lists of the current context (the list of
  // character 0), which the view passes on; 0 draws no outline text.
  void SetOutlineFontBase(GLuint base) { outline_font_base = base; }

  // ---- helpers shared by the drawers ----
  // Shows a message box, or holds it while a list is being compiled.
  void Message(const std::string& text);
  // Runs an action on the application's windows now, or after the list that
  // is being compiled is closed (in the order given).
  void AfterBuild(std::function<void()> action);
  // Lowers an index above stage count - 1 to stage count - 1.
  void ClampStage(int& index) const;
  // The same for the current stage index, which the stage control follows so
  // that the status bar and the stage reader see the stage drawn.
  void ClampCurrentStage();
  // Colour of a COLORREF through glColor3f.
  static void SetColorRef(unsigned ref);
  // True when the member number is one of the output members.
  bool IsOutputMember(int memberNumber) const;
  // The node's displacement at the result stage, or null without a record.
  const CNodeResult* NodeDisplacement(int node) const;
  bool IsBuilding() const { return building_; }
  // False when the reinforcement family shows a bar kind (kinds 0 and 1),
  // which leaves the concrete layers of the member drawings unfilled.
  bool FillsConcreteLayers() const;
  // Crack widths and angles of a member's layers at the result stage (0 for
  // a record the lists do not hold) and the largest width.
  struct LayerCracks {
    std::vector<float> width, angle;
    float largest = 0.0f;
  };
  LayerCracks MemberCracks(const kx::BandFrame& band) const;
  // The largest crack width as a one-decimal label at (x, y), when at least
  // 0.1 mm.
  void DrawCrackWidthLabel(float largest, float x, float y);
  // The crack of a member through its layers as GL_LINES pieces, each layer
  // in the colour and line width of its crack-width class; vertex(u, v)
  // places a band point.
  void DrawCrackPath(const kx::BandFrame& f, const LayerCracks& lc, const std::function<void(double, double)>& vertex);

  // ---- view state ----
  int colour_mode = kColorByNode;
  int stages_read_copy = 0;  // refreshed by every build, at least 1
  int stage_count = 0;       // refreshed by every build, at least 1
  int node_count = 0;        // refreshed by every build
  int load_group_count = -1;
  // The display list.
  GLuint list_name = 0;
  int built_flag = 0;
  int plot_mode = 0;
  // Element crack lines: 0 constant length and varying width, 1 scaled.
  int crack_line_mode = 0;
  float crack_width_scale = 1.0f;
  // Display flags.
  unsigned char show_deformed = 0;
  unsigned char show_joints = 1;
  unsigned char show_node_numbers = 1;
  unsigned char show_member_numbers = 1;
  unsigned char show_member_types = 0;
  unsigned char show_member_lengths = 0;
  unsigned char show_member_sections = 0;
  unsigned char show_frame_2d = 0;
  unsigned char show_crack_pattern = 0;
  unsigned char show_shear_diagram = 0;
  unsigned char show_axial_diagram = 0;
  unsigned char show_moment_diagram = 0;
  int draw_mode = kDrawFrame;
  unsigned char show_supports = 0;
  int load_kind = kLoadNone;
  int load_case = 0;
  int visible = 1;
  GLenum polygon_mode = GL_LINE;
  // Contour range of the legend and the deformed-frame drawing's working pair.
  float legend_min = 0.0f;
  float legend_max = 0.00001f;
  float deformed_work[2] = {0.0f, 0.0f};
  std::string caption = " No DATA";
  int view_code = 0;
  // Reinforcement-state options of the deformed frame (View Options).
  int rebar_options_on[3] = {1, 1, 1};
  int rebar_options_off[3] = {0, 0, 0};
  // On: crack lines, rebar lines, maximum crack width label; off: average
  // rebar stress labels, layer division, member lines.
  float stress_label_percent = 80.0f;
  // The View Options panel of the mesh's own document (null: none yet).
  CViewOptionsPanel* view_options = nullptr;
  float status_width_factor = 0.7f;
  unsigned char alternate_results = 0;
  float member_label_offset = 0.0f;
  float node_label_offset = 0.0f;
  int wireframe_thickness = 4;
  // Plot settings of the x-y response plot.
  std::string plot_titles[3];
  float plot_x_min = 0, plot_x_max = 0, plot_y_min = 0, plot_y_max = 0;
  int plot_x_auto = 0, plot_y_auto = 0;
  float plot_x_tick = 2.0f, plot_y_tick = 0.5f;
  int plot_x_label_every = 2, plot_y_label_every = 1;
  int plot_x_digits = 0, plot_y_digits = 1;
  GLuint texture_name = 0;
  std::string texture_file;  // the bitmap of the textured square
  int selected_layer = 1;
  int selected_member = 0;
  int first_load_group = 1;
  // Section cuts and member views.
  unsigned char node_data_only = 0;
  unsigned char cut_yz = 0, cut_xz = 0, cut_xy = 0;
  unsigned char member_view = 0;
  unsigned char crack_view = 0;  // off: layer view
  float cut_yz_at = 0, cut_xz_at = 0, cut_xy_at = 0;
  int result_family = kFamilyNone;
  int result_component = 0;
  unsigned char gauss_points = 0;
  unsigned char glyph_size_computed = 0;
  float glyph_size = 0.04f;
  float glyph_scale = 3.0f;
  unsigned char material_override = 0;
  // Hotspots.
  float hotspot_lower = 0, hotspot_upper = 0;
  int hotspot_lower_layer = 1, hotspot_upper_layer = 1;
  unsigned char hotspot_mode = 0;
  // Categories: node, two member categories, two layer categories.
  unsigned char hotspot_category[5] = {0, 0, 0, 0, 0};
  unsigned char hotspot_range_mode[3] = {0, 0, 0};
  std::vector<int> hotspot_hits[13];
  unsigned char hotspot_vars1[97] = {};
  unsigned char hotspot_vars2[46] = {};
  // The layer variable of the hotspot search: one flag per variable of the
  // hotspot dialog (member_views.h), at most one set.
  unsigned char hotspot_variable[33] = {};
  unsigned char element_visible[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  unsigned char elements_toggled = 0;
  // Colours.
  unsigned hotspot_colour1 = RgbRef(128, 0, 0);
  unsigned hotspot_colour2 = RgbRef(255, 0, 0);
  unsigned member_colour = RgbRef(0, 255, 255);
  unsigned output_member_colour = RgbRef(128, 0, 255);
  unsigned bond_colour1 = RgbRef(255, 128, 64);
  unsigned bond_colour2 = RgbRef(128, 0, 64);
  unsigned glyph_outline_colour = RgbRef(255, 0, 255);
  int bitmap_font_flag = 0;
  // Text utilities.
  GLuint bitmap_font_base = 0;
  GLuint outline_font_base = 0;
  float caption_c1 = 0, caption_c2 = 0;

  // Member force diagrams: the support reactions the diagram commands copied
  // (rows as the stage's reaction node numbers).
  std::vector<float> diagram_reaction_x, diagram_reaction_y, diagram_reaction_m;
  std::vector<int> diagram_reaction_nodes;
  // Local axes of shell nodes, one matrix a node kept row by row (column k is
  // local axis k); the frame edition leaves it empty (the identity).
  CRecordList<CLocalAxisRecord> local_axes;  // one a node; empty: the global axes

  // ---- element-edition lists (never filled by the frame edition) ----
  CRecordList<CPointElement> point_elements;
  // Result lists of the element editions (per stage, see the records).
  CRecordList<CTrussResult> truss_results;    // of the members
  CRecordList<CTrussResult2> truss_results2;  // of the point elements
  CRecordList<CBondSlipRecord> bond_slips;
  CRecordList<CTemperatureRecord> temperatures;
  CRecordList<CElementStrainRecord> element_strains;
  CRecordList<CElementLayerRecord> element_stresses;
  CRecordList<CCrackLine> quad_crack_lines, triangle_crack_lines;  // count x stage + element
  CRecordList<CNodeResult> alternate_node_results;
  CRecordList<CNodeRecord> second_nodes;         // shell edition
  CRecordList<CNodeResult> third_node_results;   // of the second node list
  CRecordList<CQuadElement> quad_elements;
  CRecordList<CTriangleElement> triangle_elements;
  CRecordList<CContourQuad> contour_quads;
  CRecordList<CContourTriangle> contour_triangles;
  CRecordList<CBondElement> bond_elements;
  CRecordList<CBondElement2> bond_elements2;
  CRecordList<CStripElement> strip_elements;
  CRecordList<CStripPoint> strip_points;
  CRecordList<CFanElement> fan_elements;
  CRecordList<CFanPoint> fan_points;

  // The label runs of the picture, in their drawing order.
  enum LabelRun : int { kNodeLabels, kMemberNumberLabels, kMemberTypeLabels, kMemberLengthLabels, kLabelRuns };

 private:
  // Text of the x-y plot through the outline-font lists (xyplot.cpp).
  void PlotText(const std::string& text, float x, float y, float scale, float angle = 0.0f);
  // Element-edition drawing (elements.cpp).
  bool ElementVertex(int node, bool firstList, const CRecordList<CNodeResult>* results, int resultIndex) const;
  bool ElementVertex(int node, bool firstList) const;
  void PassColour(int colourPass, const CRgba& element, int node) const;
  template <class E>
  void DrawPlaneElements(const CRecordList<E>& list, int count, int colourPass, GLenum primitive,
                         const CRecordList<CNodeResult>* results, bool byNodeIndex);
  template <class F>
  void DrawContourFaces(const CRecordList<F>& list, GLenum primitive);
  void DrawElementCracks(const CRecordList<CCrackLine>& list, unsigned count, bool needResults);
  void ElementModeColour(unsigned colour, const CRgba& element, int ownFamily) const;
  template <class B>
  void DrawBonds(const CRecordList<B>& list, int count, float width, unsigned colour);

  void FlushMessages();
  // The label runs of a build, kept as quads in lists of their own while
  // they stay the same (mesh_labels.cpp).
  void PrepareLabelLists(int nodeCount, int memberCount);
  bool CallLabelList(int run, int count);
  std::array<std::unique_ptr<scene::GlyphQuadList>, kLabelRuns> label_lists_;
  std::array<int, kLabelRuns> label_list_counts_{-1, -1, -1, -1};  // prepared for this build
  bool building_ = false;
  bool rendering_ = false;
  std::vector<std::string> held_messages_;
  std::vector<std::function<void()>> held_actions_;
  const void* list_context_ = nullptr;  // GL context the list was compiled in
};

// printf-style text through the mesh's bitmap-font lists at the current
// raster position; nothing for a null format.
void PrintBitmapText(const CMesh3d& mesh, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The GL context current on this thread (an opaque key; null when none).
const void* CurrentGlContextKey();
