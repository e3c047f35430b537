// The job file as the viewer reads it: the labelled values it needs to find
// and interpret the other files.
//
// The engine reads the job file by fixed columns, and its job files carry the
// value after the label with no colon; a value is therefore the text after the
// line's first colon when there is one, else the text after the label. The
// load-case rows are read by the engine's columns (case number 1-5, name
// 6-25, factors 26-55, type 56-61, repetitions 62-67, cycle increment 68-77),
// since a case number in column 5 runs into the name; rows in free layout
// (blank-separated words) are read word by word.
#include <cmath>
#include <cstdio>

#include "viewer/data/app_services.h"
#include "viewer/data/names.h"
#include "viewer/data/parse.h"
#include "viewer/data/result_reader.h"

using vdata::to_float;
using vdata::to_int;

namespace {

constexpr size_t kWordWidth = 31;  // job title, structure name, series identifier
// Load-case names: the whole name field of the engine's job file, so that a
// name matches the file-name column of the results' loading condition.
constexpr size_t kCaseWidth = 20;

// The value text of a labelled line whose label starts at `at` in line.
std::string value_text(const std::string& line, size_t at, const std::string& label) {
  const size_t colon = line.find(':');
  if (colon != std::string::npos) return line.substr(colon + 1);
  const size_t end = at + label.size();
  return end < line.size() ? line.substr(end) : std::string();
}

std::string first_word(const std::string& text, size_t width) { return vdata::base_word(text, width); }

std::string columns(const std::string& line, size_t c1, size_t c2) {
  std::string s = line.size() >= c1 ? line.substr(c1 - 1, c2 - c1 + 1) : std::string();
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

bool all_digits_or_blank(const std::string& s) {
  bool digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != ' ')
      return false;
  }
  return digit;
}

}  // namespace

int CResultReader::ReadJobFile(const std::string& job_path, CMesh3dData& m) {
  table_layout_flag = 0;
  job_reached_structure_ = false;
  const size_t slash = job_path.find_last_of("/\\");
  job_folder = slash == std::string::npos ? std::string() : job_path.substr(0, slash);

  if (!LoadFileImage(job_path)) {
    ShowMessage("Error: job file could not be read: \n\n" + job_path);
    return 0;
  }
  m.stage_control.SetSize(1);

  // Finds a label from the cursor (from the top when `top`), and gives the
  // value text of its line; the cursor moves past the label and one more
  // character.
  std::string value;
  auto find = [&](const std::string& label, bool top) {
    if (top) scanner.SetCursor(0);
    if (!SeekKeyword(label)) return false;
    const size_t at_line = scanner.Line().find(label);
    value = value_text(scanner.Line(), at_line, label);
    scanner.Advance(label.size() + 1);
    return true;
  };
  auto missing = [&](const std::string& label) {
    ShowMessage("Error: invalid job file: no \"" + label + "\" line.");
    return 0;
  };

  if (!find("Job Title", true)) return missing("Job Title");
  job_title = first_word(value, kWordWidth);
  m.stage_control.SetAt(0, new CStageControl(job_title));
  CStageControl& sc = *m.stage_control[0];

  if (!find("Structure Type", true)) return missing("Structure Type");
  structure_type = 0;
  to_int(value, structure_type);
  m.SetStructureType(structure_type);
  m.result_stage_index = 0;

  // Older job files label the name "Structure File Name"; both contain the key.
  if (!SeekKeyword("File Name")) {
    ShowMessage("invalid structure file");
    return 0;
  }
  {
    const std::string& line = scanner.Line();
    const size_t at = line.find("File Name");
    value = value_text(line, at, "File Name");
    scanner.Advance(std::string("Structure File Name").size() + 1);
  }
  structure_name = first_word(value, kWordWidth);
  if (structure_name == ":") {
    ShowMessage("Old job format. Change 'Structure File Name' to 'File Name' in the job file");
    structure_name.clear();
  }
  if (!vdata::is_plain_name(structure_name)) {
    ShowMessage("Error: the structure file name must not hold a path: " + structure_name);
    structure_name.clear();
    return 0;
  }
  job_reached_structure_ = true;
  const std::string structure_file = vdata::file_base(structure_name) + ".s5e";
  sc.SetStructureFileName(structure_file);
  structure_path = vdata::join_path(job_folder, structure_file);

  first_stage = 0;
  if (!find("No. of Load Stages", false) && !find("No. of load stages", false)) return 0;
  int job_stage_count = 0;
  to_int(value, job_stage_count);
  stage_count = job_stage_count;

  if (!find("Starting Load Stage No.", false) && !find("Starting load stage No.", false)) return 0;
  to_int(value, first_stage);
  sc.SetFirstStage(first_stage);
  // The stage shown is an index from the first stage: 0 is the first stage.
  sc.SetCurrentStage(0);

  if (!find("Load Series ID", false) && !find("Load series I.D.", false)) return 0;
  series_id = first_word(value, kWordWidth);
  if (!vdata::is_plain_name(series_id)) {
    ShowMessage("Error: the load series identifier must not hold a path: " + series_id);
    series_id.clear();
    return 0;
  }

  if (SeekKeyword("C-Inc  Load Stage")) {
    table_layout_flag = 1;
    scanner.Advance(std::string("C-Inc  Load Stage").size() + 1);
  } else if (SeekKeyword("C-Inc    Load Stage")) {
    table_layout_flag = 1;
    scanner.Advance(std::string("C-Inc    Load Stage").size() + 1);
  } else if (SeekKeyword("C-Inc")) {
    scanner.Advance(std::string("C-Inc").size() + 1);
  } else {
    return 0;
  }

  result_base = vdata::join_path(job_folder, vdata::series_base(series_id));
  m.result_base = result_base;

  ReadLoadCaseRows();

  for (int k = 0; k < 5; ++k) {
    if (!vdata::is_plain_name(load_case_names[k])) load_case_names[k] = "NULL";
    m.load_case_keys[k] = load_case_names[k];
  }

  int largest = 0;
  bool all_monotonic = true;
  for (int k = 0; k < 5; ++k) {
    if (load_case_names[k] == "NULL") continue;
    const CLoadCaseRow& r = load_case_table[k];
    sc.SetLoadCase(k, r.initial_factor, r.final_factor, r.increment);
    if (r.load_type == 1) {
      // A case without an increment stays at its factor: one stage.
      int n = 1;
      if (r.increment != 0.0f) {
        const float steps = CeilF((r.final_factor - r.initial_factor) / r.increment) + 1.0f;
        n = std::isfinite(steps) && steps < 2e9f && steps > -2e9f ? static_cast<int>(steps) : 1;
      }
      if (n > largest) largest = n;
    } else {
      all_monotonic = false;
    }
  }

  if (find("Analysis Mode", false)) {
    to_int(value, analysis_mode);
    m.analysis_mode = analysis_mode;
    if ((analysis_mode == 0 || analysis_mode == 1) && all_monotonic && largest < job_stage_count)
      sc.SetStageCount(largest);
    else
      sc.SetStageCount(job_stage_count);
  } else {
    sc.SetStageCount(job_stage_count);
  }

  if (find("Results Files", false)) {
    to_int(value, results_option);
    if (results_option < 0) {
      results_option = -1;
      structure_path = vdata::join_path(job_folder, vdata::file_base(structure_name) + ".s3b");
    }
  }
  return 1;
}

void CResultReader::ReadLoadCaseRows() {
  // The cursor stands after the header's label. The rest of the header line
  // and a dash line under it are passed first.
  if (scanner.Cursor() > 0 && scanner.Image()[scanner.Cursor() - 1] != '\n' && !scanner.AtEnd()) ReadLine();
  const size_t mark = scanner.Cursor();
  if (!scanner.AtEnd()) {
    ReadLine();
    const std::string& l = scanner.Line();
    const size_t s = l.find_first_not_of(' ');
    if (s == std::string::npos || l[s] != '-') scanner.SetCursor(mark);
  }
  for (int k = 0; k < 5; ++k) {
    load_case_names[k].clear();
    load_case_table[k] = CLoadCaseRow();
    if (scanner.AtEnd()) continue;
    const size_t row_start = scanner.Cursor();
    ReadLine();
    const std::string line = scanner.Line();
    CLoadCaseRow& r = load_case_table[k];
    if (!table_layout_flag && all_digits_or_blank(columns(line, 1, 5)) && !blank(columns(line, 6, 25))) {
      load_case_names[k] = first_word(columns(line, 6, 25), kCaseWidth);
      to_float(columns(line, 26, 35), r.initial_factor);
      to_float(columns(line, 36, 45), r.final_factor);
      to_float(columns(line, 46, 55), r.increment);
      to_int(columns(line, 56, 61), r.load_type);
      to_int(columns(line, 62, 67), r.repetitions);
      to_float(columns(line, 68, 77), r.cycle_increment);
      continue;
    }
    // Free layout: case number, name, three factors, type, repetitions, cycle
    // increment (and the load-stage column when the header has one).
    scanner.SetCursor(row_start);
    ReadToken();
    ReadToken();
    load_case_names[k] = first_word(scanner.Token(), kCaseWidth);
    ReadToken();
    to_float(scanner.Token(), r.initial_factor);
    ReadToken();
    to_float(scanner.Token(), r.final_factor);
    ReadToken();
    to_float(scanner.Token(), r.increment);
    ReadToken();
    to_int(scanner.Token(), r.load_type);
    ReadToken();
    to_int(scanner.Token(), r.repetitions);
    ReadToken();
    to_float(scanner.Token(), r.cycle_increment);
    if (table_layout_flag) ReadToken();
    if (scanner.Cursor() > 0 && scanner.Image()[scanner.Cursor() - 1] != '\n' && !scanner.AtEnd()) ReadLine();
  }
  for (auto& n : load_case_names)
    if (n.empty()) n = "NULL";
}
