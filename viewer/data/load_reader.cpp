// The expanded load echoes (.L5E), one per used load case, into the mesh's
// five load-case lists.
//
// The engine prints a table's rows by value (a zero load gets no row), so a
// header count can exceed the rows printed; the rows are therefore read line
// by line up to the end of the table, each line one row with its numbers
// counted. A case whose file has nodal loads and support displacements keeps
// both kinds, nodal loads first.
#include "viewer/data/names.h"
#include "viewer/data/parse.h"
#include "viewer/data/result_reader.h"

using vdata::to_float;
using vdata::to_int;

namespace {

// The words of a line, up to max.
std::vector<std::string> words(const std::string& line, size_t max) {
  std::vector<std::string> w;
  for (int k = 1; w.size() < max; ++k) {
    std::string s = vdata::word_at(line, k);
    if (s.empty()) break;
    w.push_back(s);
  }
  return w;
}

// True when every word is a whole, finite number (NaN or Inf text, a lone
// sign or asterisks end the table rather than read as 0).
bool numeric_row(const std::vector<std::string>& w) {
  for (const std::string& s : w) {
    float v;
    if (!vdata::parse_float(s, v)) return false;
  }
  return !w.empty();
}

}  // namespace

int CResultReader::ReadLoadFile(CMesh3dData& m) {
  bool invalid = false, missing = false;
  for (int k = 1; k <= 5; ++k) {
    const std::string& name = load_case_names[k - 1];
    if (name == "NULL" || name.empty()) continue;
    const std::string path = vdata::join_path(job_folder, vdata::file_base(name) + ".l5e");
    if (!LoadFileImage(path)) {
      missing = true;
      continue;
    }
    if (!ParseLoadFile(m, k)) invalid = true;
  }
  return invalid ? 0 : missing ? -1 : 1;
}

int CResultReader::ParseLoadFile(CMesh3dData& m, int k) {
  if (k < 1 || k > 5) return 0;
  CTextScanner& sc = scanner;
  std::vector<CNodeLoad*> loads, displacements;

  // A count is the integer after the colon of its key's line.
  auto count = [&](const std::string& key, bool top, int& n) {
    if (top) sc.SetCursor(0);
    if (!SeekKeyword(key)) return false;
    to_int(vdata::after_colon(sc.Line()), n);
    return true;
  };
  int nodal = 0, older = 0, displaced = 0;
  if (!count("No. of Loaded Joints", true, nodal)) count("No. of Loaded Nodes", true, nodal);
  count("No. of Members w/ Displaced Supports", true, older);
  count("No. of Nodes   w/ Displaced Supports", false, displaced);

  auto fail = [&]() {
    for (CNodeLoad* l : loads) delete l;
    for (CNodeLoad* l : displacements) delete l;
    m.DeleteLoadRecords(k - 1);
    return 0;
  };
  auto seek_top = [&](const std::string& key) {
    sc.SetCursor(0);
    return SeekKeyword(key) == 1;
  };
  // Passes a header and the dash line under it, then reads the table's rows
  // of `width` numbers each until a line that is not such a row.
  auto rows = [&](const std::string& header, size_t width, auto&& take) {
    sc.Advance(header.size() + 1);
    if (sc.Cursor() > 0 && sc.Image()[sc.Cursor() - 1] != '\n' && !sc.AtEnd()) ReadLine();
    if (!sc.AtEnd()) ReadLine();  // the dash line
    while (!sc.AtEnd()) {
      const size_t at = sc.Cursor();
      ReadLine();
      const std::vector<std::string> w = words(sc.Line(), width + 1);
      if (w.size() != width || !numeric_row(w)) {
        sc.SetCursor(at);
        break;
      }
      take(w);
    }
  };

  if (nodal != 0) {
    const std::string header = "Node        Fx         Fy         Mz";
    if (!seek_top("NODAL LOADS") || !SeekKeyword(header)) return fail();
    rows(header, 4, [&](const std::vector<std::string>& w) {
      int node = 0;
      float fx = 0, fy = 0, mz = 0;
      to_int(w[0], node);
      to_float(w[1], fx);
      to_float(w[2], fy);
      to_float(w[3], mz);
      loads.push_back(new CNodeLoad(node, 1, fx, fy, 0, mz));
    });
  }
  if (displaced != 0 || older != 0) {
    const std::string header = "Node      DOF       Disp";
    if (!seek_top("IMPOSED NODAL DISPLACEMENTS") && !seek_top("SUPPORT DISPLACEMENTS")) return fail();
    if (!SeekKeyword(header)) return fail();
    rows(header, 3, [&](const std::vector<std::string>& w) {
      int node = 0, dof = 0;
      float v = 0;
      to_int(w[0], node);
      to_int(w[1], dof);
      to_float(w[2], v);
      displacements.push_back(new CNodeLoad(node, 2, dof == 1 ? v : 0, dof == 2 ? v : 0, 0, dof == 3 ? v : 0));
    });
  }

  // One kind fills the load list; a case with both keeps its nodal loads
  // there and its imposed displacements in the second load list.
  auto fill = [](CRecordList<CNodeLoad>& list, const std::vector<CNodeLoad*>& records) {
    list.SetSize(static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) list.SetAt(static_cast<int>(i), records[i]);
  };
  if (loads.empty()) {
    fill(m.load_cases[k - 1], displacements);
  } else {
    fill(m.load_cases[k - 1], loads);
    fill(m.second_load_cases[k - 1], displacements);
  }
  return 1;
}
