/*
 * Empties the mesh's record lists, also on destruction, and passes text reading on to the mesh's
 * own scanner.
 */
#include "viewer/data/mesh_data.h"

#include <cmath>

// Rounds towards plus infinity: -2.5 gives -2. ReadJobFile counts stages with it: 0 to 1 by 0.3 is
// 3.33, so 4, plus 1 makes 5.
float CeilF(float x) { return std::ceil(x); }

CMesh3dData::CMesh3dData() = default;

CMesh3dData::~CMesh3dData() { ReleaseResults(); }

void CMesh3dData::SetMemberArray(const std::vector<Member>& m) { member_array = m; }

// Plain vectors, boxes and stage state such as loaded_stage_index keep their values.
void CMesh3dData::ReleaseResults() {
  nodes.RemoveAll();
  members.RemoveAll();
  member_type_of_member.RemoveAll();
  member_types.RemoveAll();
  concrete_layers.RemoveAll();
  rebar_layers.RemoveAll();
  model_summary.RemoveAll();
  stage_control.RemoveAll();
  camera.RemoveAll();
  for (int i = 0; i < 3; ++i) {
    plot_data[i].RemoveAll();
    plot_rows[i].RemoveAll();
  }
  DeleteIntList(output_members);
  // The index is 0-based; each call empties both load lists of the case.
  for (int k = 0; k < 5; ++k) DeleteLoadRecords(k);
  loading_conditions.RemoveAll();
  convergence.RemoveAll();
  end_forces.RemoveAll();
  node_results.RemoveAll();
  deformations.RemoveAll();
  cracks.RemoveAll();
  net_strains.RemoveAll();
  concrete_stresses.RemoveAll();
  long_rebars.RemoveAll();
  trans_rebars.RemoveAll();
}

// These four share one image and cursor, so a load comes first and each read goes on from where
// the last call left the cursor.
int CMesh3dData::LoadFileImage(const std::string& path) { return scanner.LoadFileImage(path); }
int CMesh3dData::ReadLine() { return scanner.ReadLine(); }
int CMesh3dData::ReadToken() { return scanner.ReadToken(); }
int CMesh3dData::SeekKeyword(const std::string& keyword) { return scanner.SeekKeyword(keyword); }
