#include "viewer/data/stage_parser.h"

#include <cctype>
#include <cstdint>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "viewer/data/mesh_data.h"
#include "viewer/data/names.h"
#include "viewer/data/parse.h"
#include "viewer/data/parse_workers.h"

namespace {

// ---- row splitting ----------------------------------------------------------

// The words of one line, as pointers into the file image (each word ends at
// a separator or at the end of the line; conversions take [w, w + len)).
// Each word is converted as a real while it is found (`real` says whether it
// is one, `value` holds it), in the one pass over the line's bytes.
struct Row {
  static constexpr int kMax = 32;
  const char* w[kMax];
  int len[kMax];
  float value[kMax];
  bool real[kMax];
  int n = 0;
};

// Blank, tab, CR and LF; every other byte is part of a word.
inline bool sep(char c) {
  return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

// Eight bytes at a time where the line has them: the fixed columns of the
// engine's tables are mostly blanks.
inline uint64_t load8(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}
constexpr uint64_t kOnes = 0x0101010101010101ULL;

// First p at or after `p` that is no blank (end when none).
inline const char* skip_blanks(const char* p, const char* end) {
  while (end - p >= 8) {
    const uint64_t x = load8(p) ^ (kOnes * ' ');  // 0 where a blank
    if (x != 0) {
      p += __builtin_ctzll(x) / 8;
      break;
    }
    p += 8;
  }
  while (p < end && sep(*p)) ++p;
  return p;
}

void split(std::string_view line, Row& r) {
  r.n = 0;
  const char* p = line.data();
  const char* end = p + line.size();
  while (r.n < Row::kMax) {
    p = skip_blanks(p, end);
    if (p >= end) break;
    const char* s = p;
    float v;
    bool ok;
    p = vdata::read_word(p, end, v, ok);
    r.w[r.n] = s;
    r.len[r.n] = static_cast<int>(p - s);
    r.value[r.n] = v;
    r.real[r.n] = ok;
    ++r.n;
  }
}

// Whole words only: a number followed by other characters is no number.
bool word_int(const Row& r, int k, int& v) {
  if (k >= r.n) return false;
  return vdata::parse_int(r.w[k], r.w[k] + r.len[k], v);
}

bool is_row(const Row& r) {
  int v;
  return r.n > 0 && word_int(r, 0, v);
}

// Keeps a node row in per-file arrays, as read.
void keep_node_row(int node, const float* v, std::vector<int>& nodes, std::vector<float>& a, std::vector<float>& b,
                   std::vector<float>& c) {
  nodes.push_back(node);
  a.push_back(v[0]);
  b.push_back(v[1]);
  c.push_back(v[2]);
}

// ---- running extremes -------------------------------------------------------

// Unknown values (NaN) never replace an extreme: every comparison with them
// is false.
template <int N>
struct Extremes {
  float lo[N], hi[N];
  Extremes() {
    for (int i = 0; i < N; ++i) lo[i] = kMinStart, hi[i] = kMaxStart;
  }
  void add(int i, float v) {
    if (lo[i] > v) lo[i] = v;
    if (v > hi[i]) hi[i] = v;
  }
};

// ---- the parser ---------------------------------------------------------------

// Analysis modes whose stage files carry the acceleration and peak tables.
bool dynamic_mode(int mode) { return mode == 3 || mode == 4; }

class Parser {
 public:
  Parser(CTextScanner& sc, CMesh3dData& m, int slot, bool frame) : sc_(sc), m_(m), s_(slot), frame_(frame) {
    n_ = m.nodes.GetSize();
    mem_ = m.members.GetSize();
    const CModelSummary* sum = m.Summary();
    lc_ = sum ? sum->GetMaxConcreteLayers() : 0;
    ls_ = sum ? sum->GetMaxRebarLayers() : 0;
    for (int i = 0; i < n_; ++i)
      if (const CNodeRecord* n = m.nodes.GetAt(i))
        if (n->GetRestraint(0) != 0 || n->GetRestraint(1) != 0 || n->GetRestraint(5) != 0) ++restrained_;
  }

  // The engine ends every line with a line feed: a file that ends without
  // one was cut inside a line. A stage is whole when every table the engine
  // writes for the job's analysis holds the rows its model promises.
  CStageParseResult run() {
    CStageParseResult res;
    const std::string& image = sc_.Image();
    c_ = CTextCursor(image);
    loading_condition();
    convergence(res);
    if (frame_) elapsed_time();
    res.ok = !image.empty() && image.back() == '\n' && tables();
    res.unknown_values = unknown_;
    res.short_rows = short_rows_;
    return res;
  }

 private:
  // A large model's tables are read by the parse workers beside this
  // thread, each by a parser of its own (its own cursor and counts) into
  // lists no other reads: the member end forces with their unbalanced-force
  // ratios, the node tables, the member deformations, and the section blocks
  // in parts. The blocks follow the member deformations: where those are
  // found from the top (no dynamic tables between), the blocks are sought
  // from there at once; otherwise they are read after the node tables.
  bool tables() {
    constexpr int kThreadedMembers = 500;
    compatibility_ = table("RESTORING FORCES                      UNBALANCED FORCES",
                           "(kN)       (kN)       (kN-m)            (kN)        (kN)        (kN-m)", true);
    if (mem_ < kThreadedMembers || vdata::ParseWorkerCount() == 0) {
      const bool forces_ok = end_forces() && unbalanced_ratios();
      return node_and_section_tables() && forces_ok;
    }
    Parser forces = worker(), nodes = worker(), deformations = worker();
    bool forces_ok = false, nodes_ok = false, deformations_ok = false;
    vdata::CParseBatch batch;
    batch.Add([&] { forces_ok = forces.end_forces() && forces.unbalanced_ratios(); });
    const size_t blocks_from = dynamic_mode(m_.analysis_mode) ? std::string_view::npos : deformation_rows();
    bool rest = false;
    if (blocks_from == std::string_view::npos) {
      batch.Start();
      rest = node_and_section_tables();
      batch.Finish();
    } else {
      batch.Add([&] { deformations_ok = deformations.member_deformations(); });
      batch.Add([&] { nodes_ok = nodes.support_reactions() && nodes.joint_displacements(); });
      batch.Start();
      after_deformations_ = blocks_from;
      rest = section_blocks();
      batch.Finish();
      rest = rest && nodes_ok && deformations_ok;
      unknown_ += nodes.unknown_ + deformations.unknown_;
    }
    unknown_ += forces.unknown_;
    return forces_ok && rest;
  }

  // A parser for another thread: this one's model and cursor, counts of its own.
  Parser worker() const {
    Parser p(*this);
    p.unknown_ = p.short_rows_ = 0;
    return p;
  }

  // Where the rows of the member deformations start (npos without the table).
  size_t deformation_rows() {
    Parser p = worker();
    if (!p.table(kDeformationsTitle, kDeformationsUnits, true)) return std::string_view::npos;
    return p.c_.Cursor();
  }
  static constexpr const char* kDeformationsTitle = "MEMBER DEFORMATIONS";
  static constexpr const char* kDeformationsUnits =
      "(me)        (me)       (me/m)       (me)        (me)        (me)       (mm)";

  bool node_and_section_tables() {
    if (!support_reactions()) return false;
    if (!joint_displacements()) return false;
    const bool dynamic = dynamic_mode(m_.analysis_mode);
    if (dynamic && !(skim("JOINT ACCELERATIONS", n_, true))) return false;
    if (!member_deformations()) return false;
    if (dynamic && !peak_tables()) return false;
    return section_blocks();
  }

  // A value word as a real; a word missing or not a number is unknown.
  float num(const Row& r, int k) {
    if (k < r.n && r.real[k]) return r.value[k];
    ++unknown_;
    return vdata::kUnknown;
  }

  // Finds a title and its units line below it and moves past the units line;
  // from the top of the image, or from the cursor.
  bool table(const char* title, const char* units, bool top) {
    if (top) c_.SetCursor(0);
    if (!c_.SeekKeyword(title)) return false;
    if (!units) {
      c_.Advance(std::strlen(title));
      return true;
    }
    if (!c_.SeekKeyword(units)) return false;
    c_.Advance(std::strlen(units) + 1);
    return true;
  }

  // Rows up to the end of the table; blank lines before the first row are
  // passed. The cursor is left at the first line that is no row.
  template <class F>
  void rows(F take) {
    bool started = false;
    while (!c_.AtEnd()) {
      const size_t at = c_.Cursor();
      split(c_.NextLine(), row_);
      if (row_.n == 0 && !started) continue;
      if (!is_row(row_)) {
        c_.SetCursor(at);
        return;
      }
      started = true;
      take(row_);
    }
  }

  // A table the viewer does not read, checked for its rows: the title (from
  // the cursor or the top), a few heading lines, then at least `count` rows.
  bool skim(const char* title, int count, bool top) {
    if (top) c_.SetCursor(0);
    if (!c_.SeekKeyword(title)) return false;
    c_.NextLine();
    int headings = 0, got = 0;
    while (!c_.AtEnd()) {
      const size_t at = c_.Cursor();
      split(c_.NextLine(), row_);
      if (is_row(row_)) {
        ++got;
        continue;
      }
      if (got > 0 || (row_.n > 0 && ++headings > 12)) {
        c_.SetCursor(at);
        break;
      }
    }
    return got >= count;
  }

  // Exactly `count` rows of a section table, each starting with its layer
  // number. A row with fewer than `words` words is skipped: its layer's
  // values are unknown. False when the table ends before its rows.
  template <class F, class Skip>
  bool counted_rows(int count, int words, F take, Skip skip) {
    int got = 0;
    while (got < count && !c_.AtEnd()) {
      const size_t at = c_.Cursor();
      split(c_.NextLine(), row_);
      if (row_.n == 0) continue;
      if (!is_row(row_)) {
        c_.SetCursor(at);
        return false;
      }
      if (row_.n < words) {
        ++short_rows_;
        skip(got++);
        continue;
      }
      take(row_, got++);
    }
    return got == count;
  }

  template <class T>
  void ensure(CRecordList<T>& list, int per_slot) {
    const int need = per_slot * (s_ + 1);
    if (list.GetSize() < need) list.SetSize(need);
  }
  int item(int count, int i) const { return (count + 2) * s_ + i; }
  int layer(int l_count, int member, int l) const { return ((s_ * mem_) + member) * (l_count + 2) + l; }

  // Load factors: the rows under the dash line of the loading-condition
  // table; a case's row is the one whose file-name field (columns 32-51)
  // holds the case's key, the factor follows it.
  void loading_condition() {
    ensure(m_.loading_conditions, 1);
    sc_.SetCursor(0);
    if (!sc_.SeekKeyword("LOADING CONDITION")) return;
    float f[5] = {0, 0, 0, 0, 0};
    if (sc_.SeekKeyword("LOAD CASE TITLE")) {
      sc_.ReadLine();  // the column titles
      if (!sc_.AtEnd()) sc_.ReadLine();  // the dash line
      while (!sc_.AtEnd()) {
        sc_.ReadLine();
        const std::string& line = sc_.Line();
        if (line.find_first_not_of(" \r") == std::string::npos) break;
        const std::string name = line.size() > 31 ? vdata::base_word(line.substr(31, 20), 20) : std::string();
        const std::string rest = line.size() > 51 ? line.substr(51) : std::string();
        for (int g = 0; g < 5; ++g) {
          const std::string& key = m_.load_case_keys[g];
          if (key == "NULL" || key.empty() || name != key) continue;
          if (!vdata::parse_float(vdata::word_at(rest, 1), f[g])) {
            f[g] = vdata::kUnknown;
            ++unknown_;
          }
        }
      }
    }
    m_.loading_conditions.SetAt(s_, new CLoadingCondition(f[0], f[1], f[2], f[3], f[4]));
  }

  void convergence(CStageParseResult& res) {
    ensure(m_.convergence, 1);
    sc_.SetCursor(0);
    if (!sc_.SeekKeyword("Convergence    ")) return;
    sc_.ReadToken();
    sc_.ReadToken();
    sc_.ReadToken();
    float v;
    if (!vdata::parse_float(sc_.Token(), v)) {
      ++unknown_;
      return;
    }
    m_.last_convergence = v;
    m_.convergence.SetAt(s_, new CFloatCell(v));
    res.convergence = v;
    res.has_convergence = true;
  }

  // The value of the elapsed-time line: its characters that are no letter,
  // blank, colon or control character.
  void elapsed_time() {
    sc_.SetCursor(0);
    if (!sc_.SeekKeyword("Elapsed Time")) return;
    const std::string& line = sc_.Line();
    std::string t;
    for (size_t i = 1; i < line.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (std::isalpha(c) || c == ' ' || c == ':' || std::iscntrl(c)) continue;
      t.push_back(static_cast<char>(c));
    }
    m_.elapsed_time = t;
  }

  bool end_forces() {
    ensure(m_.end_forces, mem_ + 2);
    if (!table("MEMBER END FORCES", "(kN)       (kN)      (kN-m)         (kN)        (kN)       (kN-m)", true))
      return false;
    Extremes<6> x;
    int got = 0;
    rows([&](const Row& r) {
      int number = 0;
      word_int(r, 0, number);
      const int pos = m_.MemberPosition(number);
      if (pos < 0) return;
      float v[6];
      for (int k = 0; k < 6; ++k) x.add(k, v[k] = num(r, k + 1));
      m_.end_forces.SetAt(item(mem_, pos), new CMemberEndForces(v[0], v[1], v[2], v[3], v[4], v[5]));
      ++got;
    });
    auto* lo = new CMemberEndForces(x.lo[0], x.lo[1], x.lo[2], x.lo[3], x.lo[4], x.lo[5]);
    auto* hi = new CMemberEndForces(x.hi[0], x.hi[1], x.hi[2], x.hi[3], x.hi[4], x.hi[5]);
    m_.end_forces.SetAt(item(mem_, mem_), lo);
    m_.end_forces.SetAt(item(mem_, mem_ + 1), hi);
    return got >= mem_;
  }

  // Largest |unbalanced / end force| of a member's six components. The
  // table belongs to the analyses that also write the member deformations
  // and the section blocks: where it is, they are required.
  bool unbalanced_ratios() {
    float largest = kMaxStart;
    compatibility_ = table("RESTORING FORCES                      UNBALANCED FORCES",
                           "(kN)       (kN)       (kN-m)            (kN)        (kN)        (kN-m)", true);
    int got = 0;
    if (compatibility_)
      rows([&](const Row& r) {
        int number = 0;
        word_int(r, 0, number);
        const int pos = m_.MemberPosition(number);
        CMemberEndForces* f = pos >= 0 ? m_.end_forces[item(mem_, pos)] : nullptr;
        if (!f) return;
        ++got;
        float v[6];
        for (int k = 0; k < 6; ++k) v[k] = num(r, k + 1);
        const float ends[6] = {f->GetN1(), f->GetV1(), f->GetM1(), f->GetN2(), f->GetV2(), f->GetM2()};
        const float unb[6] = {v[3], v[4], v[5], v[3], v[4], v[5]};
        // A ratio over an unknown force is unknown.
        float ratio = kMaxStart;
        bool unknown = false;
        for (int k = 0; k < 6; ++k) {
          if (vdata::is_unknown(ends[k]) || (ends[k] != 0.0f && vdata::is_unknown(unb[k]))) {
            unknown = true;
            continue;
          }
          if (ends[k] != 0.0f) {
            const float q = AbsF(unb[k] / ends[k]);
            if (q > ratio) ratio = q;
          }
        }
        if (unknown) ratio = vdata::kUnknown;
        f->SetUnbalancedRatio(ratio);
        if (ratio > largest) largest = ratio;
      });
    if (CMemberEndForces* lo = m_.end_forces[item(mem_, mem_)]) lo->SetUnbalancedRatio(0.0f);
    if (CMemberEndForces* hi = m_.end_forces[item(mem_, mem_ + 1)])
      hi->SetUnbalancedRatio(compatibility_ ? largest : 0.0f);
    return !compatibility_ || got >= mem_;
  }

  void node_slots() {
    const int need = (n_ + 2) * (s_ + 1);
    if (m_.node_results.GetSize() >= need) return;
    const int from = m_.node_results.GetSize();
    m_.node_results.SetSize(need);
    for (int i = from; i < need; ++i) m_.node_results.SetAt(i, new CNodeResult);
  }

  // One row for every node with a restraint.
  bool support_reactions() {
    node_slots();
    if (!table("SUPPORT REACTIONS", "(kN)          (kN)         (kN-m)", true)) return false;
    m_.reaction_nodes.clear();
    m_.reaction_x.clear();
    m_.reaction_y.clear();
    m_.reaction_m.clear();
    Extremes<3> x;
    int got = 0;
    rows([&](const Row& r) {
      int node = 0;
      word_int(r, 0, node);
      float v[3];
      for (int k = 0; k < 3; ++k) v[k] = num(r, k + 1);
      keep_node_row(node, v, m_.reaction_nodes, m_.reaction_x, m_.reaction_y, m_.reaction_m);
      if (node < 1 || node > n_) return;
      ++got;
      for (int k = 0; k < 3; ++k) x.add(k, v[k]);
      m_.node_results[item(n_, node - 1)]->SetReactions(v[0], v[1], 0, v[2]);
    });
    if (got == 0)
      for (int k = 0; k < 3; ++k) x.lo[k] = x.hi[k] = 0.0f;
    m_.node_results[item(n_, n_)]->SetReactions(x.lo[0], x.lo[1], 0, x.lo[2]);
    m_.node_results[item(n_, n_ + 1)]->SetReactions(x.hi[0], x.hi[1], 0, x.hi[2]);
    return got >= restrained_;
  }

  // Displacements go to the row position; the node records hold them times
  // the deformation scale, the extremes and per-file arrays as read.
  bool joint_displacements() {
    if (!table("JOINT DISPLACEMENTS", "(mm)          (mm)          (Rad)", true)) return false;
    const CStageControl* sc = m_.StageControl();
    const float scale = sc ? sc->GetDeformationScale() : 1.0f;
    m_.disp_x.clear();
    m_.disp_y.clear();
    m_.disp_rot.clear();
    m_.disp_nodes.clear();
    Extremes<3> x;
    int i = 0;
    rows([&](const Row& r) {
      int node = 0;
      word_int(r, 0, node);
      float v[3];
      for (int k = 0; k < 3; ++k) v[k] = num(r, k + 1);
      keep_node_row(node, v, m_.disp_nodes, m_.disp_x, m_.disp_y, m_.disp_rot);
      if (i >= n_) return;
      for (int k = 0; k < 3; ++k) x.add(k, v[k]);
      m_.node_results[item(n_, i)]->SetDisplacements(v[0] * scale, v[1] * scale, 0, v[2]);
      ++i;
    });
    m_.node_results[item(n_, n_)]->SetDisplacements(x.lo[0], x.lo[1], 0, x.lo[2]);
    m_.node_results[item(n_, n_ + 1)]->SetDisplacements(x.hi[0], x.hi[1], 0, x.hi[2]);
    return i >= n_;
  }

  // Rows of seven numbers, or eight with the crack width of a cracked member.
  bool member_deformations() {
    ensure(m_.deformations, mem_ + 2);
    after_deformations_ = c_.Cursor();
    if (!table(kDeformationsTitle, kDeformationsUnits, true)) {
      for (int i = 0; i < mem_ + 2; ++i) m_.deformations.SetAt(item(mem_, i), nullptr);
      return !compatibility_;
    }
    Extremes<7> x;
    int got = 0;
    rows([&](const Row& r) {
      int number = 0;
      word_int(r, 0, number);
      const int pos = m_.MemberPosition(number);
      if (pos < 0) return;
      float v[7];
      for (int k = 0; k < 6; ++k) x.add(k, v[k] = num(r, k + 1));
      // A member without a crack has no width column: its width is 0.
      v[6] = r.n >= 8 ? num(r, 7) : 0.0f;
      if (r.n >= 8) x.add(6, v[6]);
      m_.deformations.SetAt(item(mem_, pos), new CMemberDeformation(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
      ++got;
    });
    m_.deformations.SetAt(item(mem_, mem_),
                          new CMemberDeformation(x.lo[0], x.lo[1], x.lo[2], x.lo[3], x.lo[4], x.lo[5], x.lo[6]));
    m_.deformations.SetAt(item(mem_, mem_ + 1),
                          new CMemberDeformation(x.hi[0], x.hi[1], x.hi[2], x.hi[3], x.hi[4], x.hi[5], x.hi[6]));
    after_deformations_ = c_.Cursor();
    return got >= mem_;
  }

  // The peak tables of a dynamic analysis follow the member deformations;
  // the viewer shows none of them but a stage file cut inside them is cut.
  bool peak_tables() {
    c_.SetCursor(after_deformations_);
    if (!skim("PEAK MEMBER END FORCES", mem_, false)) return false;
    if (!skim("PEAK SUPPORT REACTIONS", restrained_, false)) return false;
    if (!skim("PEAK JOINT DISPLACEMENTS", n_, false)) return false;
    if (compatibility_ && !skim("PEAK MEMBER DEFORMATIONS", mem_, false)) return false;
    if (!skim("PEAK JOINT ACCELERATIONS", n_, false)) return false;
    after_deformations_ = c_.Cursor();
    return true;
  }

  // ---- member section blocks ----

  bool section_blocks() {
    // The blocks are read when the structure echo named output members (or
    // named none, when the blocks of the file say which members have them);
    // the output-member list is rebuilt from the blocks found.
    if (m_.echo_output_count == 0) return true;
    if (frame_ && !m_.detailed_reading) return true;
    c_.SetCursor(after_deformations_);
    m_.output_members.RemoveAll();
    // Every member of the stage starts with all-zero layer records, the one
    // shared zero record of each table; a member's block read below gets
    // records of its own.
    layer_table(m_.cracks, lc_);
    layer_table(m_.net_strains, lc_);
    layer_table(m_.concrete_stresses, lc_);
    layer_table(m_.long_rebars, ls_);
    layer_table(m_.trans_rebars, lc_);
    // The blocks of the file, in order: each from its heading up to the line
    // of the next one.
    std::vector<Pending> pending;
    std::vector<char> seen(static_cast<size_t>(mem_), 0);
    bool repeated = false;
    const std::string_view text = c_.Text();
    while (c_.SeekKeyword("MEMBER :")) {
      const size_t line_start = static_cast<size_t>(c_.Line().data() - text.data());
      if (!pending.empty() && pending.back().to == text.size()) pending.back().to = line_start;
      c_.Advance(9);
      const std::string_view token = c_.ReadToken();
      int number = 0;
      if (!vdata::parse_int(token, number)) continue;  // a number the engine could not print
      const int pos = m_.MemberPosition(number);
      if (pos < 0) continue;
      m_.output_members.Add(new CIntCell(number));
      const CMemberTypeRecord* type = m_.MemberType(m_.MemberTypeAt(pos));
      if (!type) continue;
      repeated = repeated || seen[static_cast<size_t>(pos)];
      seen[static_cast<size_t>(pos)] = 1;
      pending.push_back({c_.Cursor(), text.size(), pos, type->GetConcreteLayerCount(), type->GetRebarLayerCount(),
                         type->GetTransverseLayerCount()});
    }
    // The records each block writes are made before any is read, so that the
    // blocks of different members may be read at the same time.
    for (const Pending& b : pending) own_records(b);
    if (!read_blocks(pending, repeated)) return false;
    // The analyses with the compatibility table write a block for every
    // output member of the echo.
    return !compatibility_ || static_cast<int>(pending.size()) >= m_.echo_output_count;
  }

  // A member section block: where it starts (after its member number) and
  // ends, its member position and its type's layer counts.
  struct Pending {
    size_t from, to;
    int pos, nc, ns, nt;
  };

  // The records of the layer tables that the block of b writes.
  void own_records(const Pending& b) {
    const int nc = b.nc < lc_ ? b.nc : lc_, ns = b.ns < ls_ ? b.ns : ls_;
    if (!frame_ || nc > 0) m_.cracks.OwnAt(layer(lc_, b.pos, 0));
    if (nc > 0) {
      m_.net_strains.OwnAt(layer(lc_, b.pos, 0));
      m_.concrete_stresses.OwnAt(layer(lc_, b.pos, 0));
    }
    if (ns > 0) m_.long_rebars.OwnAt(layer(ls_, b.pos, 0));
    if (b.nt > 0 && nc > 0) m_.trans_rebars.OwnAt(layer(lc_, b.pos, 0));
  }

  // Reads the blocks [first, last) of the list with this parser's cursor;
  // false when one of them is cut.
  bool read_range(const std::vector<Pending>& list, size_t first, size_t last) {
    const std::string_view text = c_.Text();
    for (size_t i = first; i < last; ++i) {
      const Pending& b = list[i];
      c_ = CTextCursor(text.substr(0, b.to));
      c_.SetCursor(b.from);
      if (!block(b.pos, b.nc, b.ns, b.nt)) return false;
    }
    return true;
  }

  // Reads every block; a large stage's blocks (each member's its own
  // records) are read in parts by the parse workers and this thread, each
  // part with a parser of its own.
  bool read_blocks(const std::vector<Pending>& list, bool repeated) {
    constexpr size_t kBlocksPerPart = 8, kMaxParts = 8;
    size_t count = list.size() / kBlocksPerPart;
    if (count > kMaxParts) count = kMaxParts;
    if (repeated || count < 2 || vdata::ParseWorkerCount() == 0) return read_range(list, 0, list.size());
    struct Part {
      size_t first, last;
      bool ok = false;
      int unknown = 0, short_rows = 0;
    };
    std::vector<Part> parts;
    for (size_t t = 0; t < count; ++t) parts.push_back({list.size() * t / count, list.size() * (t + 1) / count});
    vdata::CParseBatch batch;
    for (Part& part : parts)
      batch.Add([this, &list, &part] {
        Parser p = worker();
        part.ok = p.read_range(list, part.first, part.last);
        part.unknown = p.unknown_;
        part.short_rows = p.short_rows_;
      });
    batch.Finish();
    bool ok = true;
    for (const Part& part : parts) {
      ok = ok && part.ok;
      unknown_ += part.unknown;
      short_rows_ += part.short_rows;
    }
    return ok;
  }

  // A layer table of the stage slot: blocks of l_count + 2 records (the
  // layers, their minimum and maximum) per member, every one of the slot
  // reading the shared zero record.
  template <class T>
  void layer_table(CRecordList<T>& list, int l_count) {
    list.SetBlockLength(l_count + 2);
    ensure(list, (l_count + 2) * mem_);
    list.ShareRange(layer(l_count, 0, 0), layer(l_count, mem_, 0));
  }

  // The crack record of a slot, written in place.
  CCrackConditionRecord* crack_at(int i) { return m_.cracks.OwnAt(i); }

  bool block(int m, int nc, int ns, int nt) {
    constexpr float U = vdata::kUnknown;
    nc = nc < lc_ ? nc : lc_;
    ns = ns < ls_ ? ns : ls_;
    if (!frame_) crack_at(layer(lc_, m, 0));  // the member's crack records, all of them its own
    if (nc > 0) {
      // Crack conditions: layer, WCR, SCR, VCI, SLIP, STATE.
      // "CRACK CONDI" is the start of the full title as well.
      if (!table("CRACK CONDI", "(mm)    (mm)    (MPa)   (mm)", false)) return false;
      Extremes<4> x;
      float state = 0;
      if (!counted_rows(
              nc, 6,
              [&](const Row& r, int g) {
                float v[5];
                for (int k = 0; k < 5; ++k) v[k] = num(r, k + 1);
                CCrackConditionRecord* c = crack_at(layer(lc_, m, g));
                c->SetSlotPresent(0);
                c->SetSlotValues(0, v[0], v[1], v[2], 0, v[3], v[4], 0, 0);
                for (int k = 0; k < 4; ++k) x.add(k, v[k]);
                state = v[4];
              },
              [&](int g) {
                CCrackConditionRecord* c = crack_at(layer(lc_, m, g));
                c->SetSlotPresent(0);
                c->SetSlotValues(0, U, U, U, 0, U, U, 0, 0);
              }))
        return false;
      crack_at(layer(lc_, m, lc_))->SetSlotValues(0, x.lo[0], x.lo[1], x.lo[2], 0, x.lo[3], state, 0, 0);
      crack_at(layer(lc_, m, lc_ + 1))->SetSlotValues(0, x.hi[0], x.hi[1], x.hi[2], 0, x.hi[3], state, 0, 0);

      // Net strains: layer, TEMP, ECT, EX, EY, GXY, E1, E2, THETA1, E1T, E2T, EO1, EO2, SPC1, SPC2.
      if (!table("NET STRAINS", "(C)      (me)      (me)      (me)     (me)       (me)      (me)     (Deg)", false))
        return false;
      enum { TEMP, ECT, EX, EY, GXY, E1, E2, TH1, E1T, E2T, EO1, EO2, SPC1, SPC2 };
      Extremes<14> n;
      auto net = [&](const float* w, int at) {
        CNetStrainRecord* rec = m_.net_strains.OwnAt(at);
        *rec = CNetStrainRecord(w[EX], w[EY], w[GXY], w[EO1], w[EO2], w[SPC1], w[SPC2], w[TEMP], w[ECT]);
        rec->SetE1T(w[E1T], 0);
        rec->SetE2T(w[E2T], 0);
        rec->SetE1(w[E1], w[TH1]);
        rec->SetE2(w[E2], w[TH1]);
      };
      if (!counted_rows(
              nc, 15,
              [&](const Row& r, int g) {
                float w[14];
                for (int k = 0; k < 14; ++k) w[k] = num(r, k + 1);
                net(w, layer(lc_, m, g));
                for (int k : {TEMP, ECT, EX, EY, GXY, E1, E2, E1T, E2T, SPC1, SPC2}) n.add(k, w[k]);
              },
              [&](int g) {
                float w[14];
                for (float& v : w) v = U;
                net(w, layer(lc_, m, g));
              }))
        return false;
      const float* e[2] = {n.lo, n.hi};
      for (int h = 0; h < 2; ++h) {
        CNetStrainRecord* rec = m_.net_strains.OwnAt(layer(lc_, m, lc_ + h));
        *rec = CNetStrainRecord(e[h][EX], e[h][EY], e[h][GXY], 0, 0, e[h][SPC1], e[h][SPC2], e[h][TEMP], e[h][ECT]);
        rec->SetE1T(e[h][E1T], 0);
        rec->SetE2T(e[h][E2T], 0);
        rec->SetE1(e[h][E1], 0);
        rec->SetE2(e[h][E2], 0);
      }

      // Concrete stresses: layer, FCX, FCY, VC, FC1, FC2, FC2/FP, BETA, M12, EX, FSL, EXCR, FSLCR, TRY.
      if (!table("CONCRETE STRESSES",
                 "(MPa)     (MPa)     (MPa)     (MPa)     (MPa)                                         (MPa)      "
                 "             (MPa)",
                 false))
        return false;
      enum { FCX, FCY, VC, FC1, FC2, FC2FP, BETA, M12, SEX, FSL, EXCR, FSLCR };
      Extremes<12> c;
      auto stress = [&](const float* u, int at) {
        CConcreteStressRecord* rec = m_.concrete_stresses.OwnAt(at);
        *rec = CConcreteStressRecord(u[FCX], u[FCY], u[VC], u[FC2FP], u[BETA], u[M12], u[SEX], u[FSL], u[EXCR],
                                     u[FSLCR]);
        rec->SetFC1(u[FC1], 0);
        rec->SetFC2(u[FC2], 0);
      };
      if (!counted_rows(
              nc, 14,
              [&](const Row& r, int g) {
                float u[13];
                for (int k = 0; k < 13; ++k) u[k] = num(r, k + 1);  // TRY (the last) is not kept
                stress(u, layer(lc_, m, g));
                for (int k : {FCX, FCY, VC, FC1, FC2, SEX, FSL, EXCR, FSLCR}) c.add(k, u[k]);
              },
              [&](int g) {
                float u[13];
                for (float& v : u) v = U;
                stress(u, layer(lc_, m, g));
              }))
        return false;
      const float* ce[2] = {c.lo, c.hi};
      for (int h = 0; h < 2; ++h) {
        CConcreteStressRecord* rec = m_.concrete_stresses.OwnAt(layer(lc_, m, lc_ + h));
        *rec = CConcreteStressRecord(ce[h][FCX], ce[h][FCY], ce[h][VC], 0, 0, 0, ce[h][SEX], ce[h][FSL], ce[h][EXCR],
                                     ce[h][FSLCR]);
        rec->SetFC1(ce[h][FC1], 0);
        rec->SetFC2(ce[h][FC2], 0);
      }
    }

    if (ns > 0) {
      // Longitudinal bars: layer, depth, temperature, average strain, average
      // stress, strain at crack, stress at crack, force.
      if (!table("LONGITUDINAL REINFORCEMENT STRAINS & STRESSES",
                 "(mm)      (C)         (me)       (MPa)         (me)        (MPa)        (kN)", false))
        return false;
      enum { DEPTH, TEMP, AVE, AVS, CRE, CRS, FORCE };
      Extremes<7> x;
      auto bar = [&](const float* v, int at) {
        *m_.long_rebars.OwnAt(at) = CLongRebarResult(v[AVS], v[CRS], v[AVE], v[CRE], v[DEPTH], v[TEMP], v[FORCE]);
      };
      if (!counted_rows(
              ns, 8,
              [&](const Row& r, int g) {
                float v[7];
                for (int k = 0; k < 7; ++k) v[k] = num(r, k + 1);
                bar(v, layer(ls_, m, g));
                for (int k = 1; k < 7; ++k) x.add(k, v[k]);
              },
              [&](int g) {
                float v[7];
                for (float& u : v) u = U;
                bar(v, layer(ls_, m, g));
              }))
        return false;
      const float* e[2] = {x.lo, x.hi};
      for (int h = 0; h < 2; ++h)
        *m_.long_rebars.OwnAt(layer(ls_, m, ls_ + h)) =
            CLongRebarResult(e[h][AVS], e[h][CRS], e[h][AVE], e[h][CRE], 0, e[h][TEMP], e[h][FORCE]);
    }

    if (nt > 0 && nc > 0) {
      // Transverse reinforcement, one row per concrete layer: layer, average
      // strain, average stress, strain at crack, stress at crack.
      if (!table("TRANSVERSE REINFORCEMENT STRAINS & STRESSES", "(me)       (MPa)       (me)        (MPa)", false))
        return false;
      Extremes<4> x;
      if (!counted_rows(
              nc, 5,
              [&](const Row& r, int g) {
                float v[4];
                for (int k = 0; k < 4; ++k) v[k] = num(r, k + 1);
                *m_.trans_rebars.OwnAt(layer(lc_, m, g)) = CTransRebarResult(v[1], v[3], v[0], v[2], 0, 0, 0);
                for (int k = 0; k < 4; ++k) x.add(k, v[k]);
              },
              [&](int g) { *m_.trans_rebars.OwnAt(layer(lc_, m, g)) = CTransRebarResult(U, U, U, U, 0, 0, 0); }))
        return false;
      *m_.trans_rebars.OwnAt(layer(lc_, m, lc_)) = CTransRebarResult(x.lo[1], x.lo[3], x.lo[0], x.lo[2], 0, 0, 0);
      *m_.trans_rebars.OwnAt(layer(lc_, m, lc_ + 1)) = CTransRebarResult(x.hi[1], x.hi[3], x.hi[0], x.hi[2], 0, 0, 0);
    }
    return true;
  }

  CTextScanner& sc_;
  CTextCursor c_;  // the tables' cursor over the scanner's image
  CMesh3dData& m_;
  int s_;
  bool frame_;
  int n_ = 0, mem_ = 0, lc_ = 0, ls_ = 0;
  int restrained_ = 0;  // nodes with a restraint: the rows of the reaction tables
  bool compatibility_ = false;
  int unknown_ = 0, short_rows_ = 0;
  size_t after_deformations_ = 0;
  Row row_;
};

}  // namespace

CStageParseResult ParseStageImage(CTextScanner& scanner, CMesh3dData& mesh, int slot, bool frame) {
  return Parser(scanner, mesh, slot, frame).run();
}

std::string StageDamageMessage(long long n, int unknown_values, int short_rows) {
  struct {
    int unknown_values, short_rows;
  } r{unknown_values, short_rows};
  if (r.unknown_values == 0 && r.short_rows == 0) return std::string();
  std::string m = "Load Stage " + std::to_string(n) + ":";
  if (r.unknown_values > 0)
    m += "\n" + std::to_string(r.unknown_values) +
         (r.unknown_values == 1 ? " value in the results file is" : " values in the results file are") +
         " not a readable number; shown as no data.";
  if (r.short_rows > 0)
    m += "\n" + std::to_string(r.short_rows) +
         (r.short_rows == 1 ? " row of a member section table is" : " rows of the member section tables are") +
         " too short and skipped; shown as no data.";
  return m;
}
