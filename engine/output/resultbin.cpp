#include "output/resultbin.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "common/textfile.h"
#include "runtime/runtime.h"
#include "input/jobfile.h"
#include "input/loads.h"
#include "tables/model.h"
#include "tables/state.h"
#include "output/convratio.h"
#include "output/stagefname.h"
#include "output/textrec.h"
#include "os/threads.h"

namespace kx {

namespace {

const char* const TERM8 = "        EXECUTION IS TERMINATED.*";


// ------------------------------------------------------------ writing ---

// A buffer of malloc's, so that a large one grows in place (the pages of a
// block of tens of megabytes are moved, not copied).
struct FreeBytes {
  void operator()(unsigned char* p) const { std::free(p); }
};
struct ByteBuf {
  std::unique_ptr<unsigned char, FreeBytes> data;
  size_t size = 0, cap = 0;
};

// Room for cap bytes in all, the first `used` kept; kept out of the
// flattened loops.
[[gnu::noinline]] void enlarge(ByteBuf& b, size_t used, size_t cap) {
  void* d = std::realloc(b.data.get(), cap);
  if (d == nullptr) throw std::bad_alloc();
  (void)b.data.release();
  b.data.reset(static_cast<unsigned char*>(d));
  b.size = used;
  b.cap = cap;
}

// The little-endian bytes of u at p (the low `Bytes` bytes).
template <int Bytes>
inline void put_le(unsigned char* p, uint64_t u) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(p, &u, Bytes);
#else
  for (int b = 0; b < Bytes; ++b) p[b] = static_cast<unsigned char>((u >> (8 * b)) & 0xFF);
#endif
}

// A run of bytes of the buffer; a file is a list of them, in order.
struct Piece {
  size_t at = 0, len = 0;
};

// The longest record the seed read accepts (its data bytes), and the room a
// record opens with: that, its two length words, and some to spare.
constexpr uint32_t MAX_RECORD = 4096;
constexpr size_t RECORD_ROOM = MAX_RECORD + 64;

// Records built in memory, each record's length words patched in when the
// record ends. The file is the list of pieces of the buffer: what was
// appended, and earlier bytes that stand again at a later place (a member's
// layers that all hold the same values, written once). The writer keeps its
// place in the buffer itself (the buffer's size is set by finish()); made
// where the records are walked, it stays in registers, so that an item is a
// check for room and a store.
class RecWriter {
 public:
  RecWriter(ByteBuf& b, std::vector<Piece>& pieces)
      : buf_(b), pieces_(pieces), base_(b.data.get()), p_(base_ + b.size), end_(base_ + b.cap) {}
  static constexpr bool writing = true;
  static constexpr bool restoring = false;

  // A record opens with room for the longest record the format allows, so
  // that its items are stores without checks.
  void begin() {
    room_for(RECORD_ROOM);
    start_ = p_;
    p_ += 4;
  }
  void end() {
    const uint32_t n = static_cast<uint32_t>(p_ - start_ - 4);
    assert(n <= MAX_RECORD);
    put_le<4>(start_, n);
    put_le<4>(p_, n);
    p_ += 4;
  }
  void i4(int& v) { raw<4>(static_cast<uint32_t>(static_cast<int32_t>(v))); }
  void r8(double& v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    raw<8>(u);
  }
  void ch(const std::string& s, size_t n) {
    const size_t k = std::min(n, s.size());
    unsigned char* p = p_;
    p_ += n;
    std::memcpy(p, s.data(), k);
    std::memset(p + k, ' ', n - k);
  }
  // A record of one item, its length known: the record in a few stores.
  void record_i4(int v) {
    room_for(12);
    put_le<4>(p_, 4);
    put_le<4>(p_ + 4, static_cast<uint32_t>(static_cast<int32_t>(v)));
    put_le<4>(p_ + 8, 4);
    p_ += 12;
  }
  void record_r8(double v) {
    room_for(16);
    uint64_t u;
    std::memcpy(&u, &v, 8);
    put_le<4>(p_, 8);
    put_le<8>(p_ + 4, u);
    put_le<4>(p_ + 12, 8);
    p_ += 16;
  }
  // A count of the state header: written as held.
  int count(int v) {
    i4(v);
    return v;
  }

  // Bytes appended to the buffer so far.
  size_t size() const { return static_cast<size_t>(p_ - base_); }
  // The len bytes at `at` of the buffer appended `times` more times.
  void copy(size_t at, size_t len, int times) {
    if (times <= 0 || len == 0) return;
    unsigned char* p = grow(len * static_cast<size_t>(times));
    const unsigned char* from = base_ + at;
    if (len == 16) {  // a one-real record (a layer's temperature): two words a copy
      for (int t = 0; t < times; ++t, p += 16) std::memcpy(p, from, 16);
      return;
    }
    for (int t = 0; t < times; ++t, p += len) std::memcpy(p, from, len);
  }
  // The len bytes at `at` of the buffer, already written, stand again next
  // in the file.
  void refer(size_t at, size_t len) {
    close_piece();
    add({at, len});
  }
  // n bytes appended, to be filled in before the file is written; returns
  // where they are.
  size_t room(size_t n) {
    const size_t at = size();
    grow(n);
    return at;
  }
  // Room for n bytes in all.
  void reserve(size_t n) {
    if (n > capacity()) regrow(n);
  }
  // The pieces complete: everything appended belongs to the file.
  void finish() {
    close_piece();
    buf_.size = size();
  }

 private:
  void add(Piece p) {
    if (!pieces_.empty() && pieces_.back().at + pieces_.back().len == p.at)
      pieces_.back().len += p.len;
    else
      pieces_.push_back(p);
  }
  void close_piece() {
    if (size() > open_) add({open_, size() - open_});
    open_ = size();
  }
  size_t capacity() const { return static_cast<size_t>(end_ - base_); }
  void room_for(size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) regrow(std::max(2 * capacity(), size() + n));
  }
  void regrow(size_t cap) {
    const size_t used = size();
    enlarge(buf_, used, cap);
    base_ = buf_.data.get();
    p_ = base_ + used;
    end_ = base_ + cap;
  }
  // Room for n more bytes at the end; returns where they go.
  unsigned char* grow(size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) regrow(std::max<size_t>({2 * capacity(), size() + n, size_t(1) << 16}));
    unsigned char* p = p_;
    p_ += n;
    return p;
  }
  // An item of the open record: in the room its begin() made.
  template <int Bytes>
  void raw(uint64_t u) {
    put_le<Bytes>(p_, u);
    p_ += Bytes;
  }
  ByteBuf& buf_;
  std::vector<Piece>& pieces_;
  unsigned char* base_;
  unsigned char* p_;
  unsigned char* end_;
  unsigned char* start_ = nullptr;  // the open record's first length word
  size_t open_ = 0;
};

// Records of a known length packed into room set aside for them (see
// RecWriter::room): a pointer that moves on, no growth and no checks, so
// that a layer's records compile to one load and one store a value. The
// layer records of members with layers of their own (every member of the
// layered analysis, tens of thousands of layers a file) are built so.
class RecPacker {
 public:
  explicit RecPacker(unsigned char* p) : p_(p) {}
  static constexpr bool writing = true;
  static constexpr bool restoring = false;

  void begin() {
    start_ = p_;
    p_ += 4;
  }
  void end() {
    const uint32_t n = static_cast<uint32_t>(p_ - start_ - 4);
    put_le<4>(start_, n);
    put_le<4>(p_, n);
    p_ += 4;
  }
  void i4(const int& v) {
    put_le<4>(p_, static_cast<uint32_t>(static_cast<int32_t>(v)));
    p_ += 4;
  }
  void r8(const double& v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    put_le<8>(p_, u);
    p_ += 8;
  }
  unsigned char* pos() const { return p_; }

 private:
  unsigned char* p_;
  unsigned char* start_ = nullptr;
};

// Counts the bytes of records instead of writing them.
class RecSizer {
 public:
  static constexpr bool writing = true;
  static constexpr bool restoring = false;
  size_t bytes = 0;
  void begin() { bytes += 4; }
  void end() { bytes += 4; }
  void i4(const int&) { bytes += 4; }
  void r8(const double&) { bytes += 8; }
};

// The layer records of a member with layers of their own, or its layer
// temperatures, still to be packed into the room at `at` of the buffer.
struct OwnedLayers {
  int k = 0;
  size_t at = 0;
};

// The records of all the layers of a member without layer state depend on
// its start layer, its layer count and the member values they repeat; a
// file holds each such block once in its buffer, however many members share
// it.
struct StartKey {
  int start = -1, n = 0, transrupt = 0, crackflag = 0;
  uint64_t mshear = 0, ecmin = 0;
  bool operator==(const StartKey& o) const {
    return start == o.start && n == o.n && transrupt == o.transrupt && crackflag == o.crackflag &&
           mshear == o.mshear && ecmin == o.ecmin;
  }
};
struct StartBlock {
  StartKey key;
  Piece bytes;
};

// A binary results file on its way to the disk: the buffer it is built in
// (kept for a later file), the pieces of the buffer that make the file, and
// its write, which may run on a thread of its own while the next stages are
// analysed (the buffer belongs to that write until it is joined).
struct Slot {
  enum { IDLE, WRITING, WRITTEN, FAILED };
  ByteBuf buf;
  std::vector<Piece> pieces;
  std::thread writer;
  std::atomic<int> state{IDLE};  // set by the writer when it ends
  double write_s = 0;            // the writer's time, read after the join
  std::string name;              // the file, for the error message
  long long seq = 0;             // the file's place in the run's order
};

// Files written in the background go to separate files, and a file system
// writes separate files at once: a few may be on their way while the next
// is built, each in a slot of its own, as long as their buffers are small
// (members without layer state share their blocks). A file whose buffer is
// large (every member's layers its own, as in the layered analysis, whose
// stages take long) takes the first slot alone: one buffer, kept from file
// to file (a stage's file of a large frame is tens of megabytes; allocating
// and touching it afresh costs more than filling it).
constexpr int NSLOT = 4;
constexpr size_t SMALL_BUFFER = size_t(16) << 20;

struct BinFiles {
  Slot slot[NSLOT];
  long long seq = 0;
  size_t last = 0;       // buffer bytes of the last file built
  size_t lastOwned = 0;  // of them, the layer records and temperatures of members with layers of their own
  std::vector<StartBlock> blocks;  // of the file being built
  // Of the file being built: the members whose layer records (state
  // section) and layer temperatures (description) are packed at the end.
  std::vector<OwnedLayers> layerRecs, layerTemps;
  BinTimes times;
  ~BinFiles() {
    for (Slot& s : slot)
      if (s.writer.joinable()) s.writer.join();
  }
};

BinFiles& binfiles() {
  static BinFiles f;
  return f;
}

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Writes the pieces of the buffer to the open file descriptor and closes
// it; false when a write or the close fails. The file was opened without
// being cut: it is written over from its start and cut to its new length
// after, so that an earlier file of the name has its cached pages written
// over in place (cutting tens of megabytes first, and taking the pages
// afresh, takes several times as long as writing them).
bool write_out(int fd, const ByteBuf& b, const std::vector<Piece>& pieces) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  std::vector<iovec> iov;
  iov.reserve(pieces.size());
  off_t total = 0;
  for (const Piece& p : pieces)
    if (p.len > 0) {
      iov.push_back({b.data.get() + p.at, p.len});
      total += static_cast<off_t>(p.len);
    }
  bool ok = true;
  size_t i = 0;
  while (ok && i < iov.size()) {
    const int n = static_cast<int>(std::min<size_t>(iov.size() - i, IOV_MAX));
    const ssize_t w = ::writev(fd, iov.data() + i, n);
    if (w < 0) {
      ok = errno == EINTR;
      continue;
    }
    // Past the pieces written in full; a piece written in part goes on
    // from where it stopped.
    size_t done = static_cast<size_t>(w);
    while (i < iov.size() && done >= iov[i].iov_len) done -= iov[i++].iov_len;
    if (i < iov.size()) {
      iov[i].iov_base = static_cast<unsigned char*>(iov[i].iov_base) + done;
      iov[i].iov_len -= done;
    }
    ok = w > 0 || i == iov.size();
  }
  if (ok && S_ISREG(st.st_mode) && st.st_size > total) ok = ::ftruncate(fd, total) == 0;
  return ::close(fd) == 0 && ok;
}

// ------------------------------------------------------------ reading ---

// The ranges a saved value can hold. A run stops on the first value that is
// not finite, and nothing that a sound run derives from a value in these
// ranges (kN-m from kN-mm, squares and products in the section analysis,
// the results files' scaled columns) can overflow; they are far beyond the
// values runs meet (shear strains of 1e7 in layers that have failed, secant
// moduli of a stress over a strain as small as 1e-12, the second moment of
// a section tens of metres deep), so that only damage reaches them.
struct Range {
  double lo, hi;
};
constexpr Range ANY_VALUE{-1e15, 1e15};      // forces, moments, areas, strains, stresses, ...
constexpr Range SECOND_MOMENT{-1e24, 1e24};  // mm4
constexpr Range DISPLACEMENT{-1e12, 1e12};   // mm, rad
constexpr Range LENGTH{0, 1e12};             // mm
constexpr Range TEMPERATURE{-1e5, 1e5};      // degrees C
constexpr Range MODULUS{0, 1e15};            // MPa
constexpr Range FACTOR{0, 1e3};              // temperature and strain-rate factors of strengths and moduli

struct SeedDamaged {};
struct SeedMismatch {};

// Reads the records back; with restore false it only checks them (the
// values are read and dropped), so a seed is known to be sound before a
// single table changes.
class Reader {
 public:
  Reader(std::istream& in, bool restore) : restoring(restore), in_(in) {}
  static constexpr bool writing = false;
  const bool restoring;

  void begin() {
    n_ = get_len();
    if (n_ > MAX_RECORD) throw SeedDamaged{};
    rec_.resize(n_);
    if (n_ > 0 && !in_.read(reinterpret_cast<char*>(rec_.data()), static_cast<std::streamsize>(n_)))
      throw SeedDamaged{};
    if (get_len() != n_) throw SeedDamaged{};
    pos_ = 0;
  }
  void end() {
    if (pos_ != n_) throw SeedDamaged{};
  }
  void i4(int& v) {
    int32_t x = static_cast<int32_t>(static_cast<uint32_t>(raw(4)));
    if (x < lo || x > hi) throw SeedDamaged{};
    if (restoring) v = x;
  }
  void r8(double& v) {
    uint64_t u = raw(8);
    double d;
    std::memcpy(&d, &u, 8);
    // No state the engine saves is infinite or NaN, nor beyond the range its
    // quantity can hold: such a value is damage.
    if (!(d >= range.lo && d <= range.hi)) throw SeedDamaged{};
    if (restoring) v = d;
  }
  // The range of the items being read (see Within, Flag).
  Range range = ANY_VALUE;
  int lo = INT32_MIN, hi = INT32_MAX;
  int count(int) {
    int v = 0;
    int32_t x = static_cast<int32_t>(static_cast<uint32_t>(raw(4)));
    v = x;
    return v;
  }

 private:
  uint32_t get_len() {
    unsigned char b[4];
    if (!in_.read(reinterpret_cast<char*>(b), 4)) throw SeedDamaged{};
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
  }
  uint64_t raw(int bytes) {
    if (pos_ + static_cast<uint32_t>(bytes) > n_) throw SeedDamaged{};
    uint64_t u = 0;
    for (int b = 0; b < bytes; ++b) u |= static_cast<uint64_t>(rec_[pos_ + static_cast<uint32_t>(b)]) << (8 * b);
    pos_ += static_cast<uint32_t>(bytes);
    return u;
  }
  std::istream& in_;
  std::vector<unsigned char> rec_;
  uint32_t n_ = 0, pos_ = 0;
};

// ---------------------------------------------------- the state section ---

// Reads of the items inside its scope are held to range r; the writer and
// the other walkers of the records ignore it.
template <class IO>
class Within {
 public:
  Within(IO& io, Range r) : io_(io) {
    if constexpr (std::is_same_v<IO, Reader>) {
      saved_ = io.range;
      io.range = r;
    }
  }
  ~Within() {
    if constexpr (std::is_same_v<IO, Reader>) io_.range = saved_;
  }
  Within(const Within&) = delete;
  Within& operator=(const Within&) = delete;

 private:
  IO& io_;
  Range saved_ = ANY_VALUE;
};

// A flag item: read only when it holds lo..hi.
template <class IO>
void flag(IO& io, int& v, int lo, int hi) {
  if constexpr (std::is_same_v<IO, Reader>) {
    io.lo = lo;
    io.hi = hi;
    io.i4(v);
    io.lo = INT32_MIN;
    io.hi = INT32_MAX;
  } else {
    io.i4(v);
  }
}

// One record: begin, the items, end.
template <class IO, class F>
void rec(IO& io, F items) {
  io.begin();
  items();
  io.end();
}

template <class IO>
void r3(IO& io, double& a, double& b, double& c) {
  rec(io, [&] {
    io.r8(a);
    io.r8(b);
    io.r8(c);
  });
}

template <class IO>
void ten(IO& io, Ten3& t) {
  r3(io, t.x, t.y, t.xy);
}

// Walks the state section as the writer would and notes a value that is not
// finite; nothing is written or changed.
class FiniteCheck {
 public:
  static constexpr bool writing = true;
  static constexpr bool restoring = false;
  bool finite = true;
  std::vector<char> startSeen;  // start layers checked, by their index
  void begin() {}
  void end() {}
  void i4(int&) {}
  void r8(double& v) { finite &= std::isfinite(v); }
  void ch(const std::string&, size_t) {}
  int count(int v) { return v; }
};

// The records A25 to A67 of layer L of member k.
template <class IO>
void layer_records(IO& io, int k, LayerState& L) {
  State& S = STATE();
  LayHist& h = L.c;
  r3(io, L.prevEx, L.prevEy, L.prevG);  // A25
  rec(io, [&] {                         // A26
    io.r8(L.eyLast);
    io.r8(L.gLast);
    {
      Within<IO> t(io, TEMPERATURE);
      io.r8(L.temp);
    }
    io.r8(L.shear);
  });
  rec(io, [&] {  // A27
    flag(io, S.TRANSRUPT(k), 0, 1);
    flag(io, L.smlFracC, -1, 1);
  });
  rec(io, [&] { io.r8(L.offST); });  // A28
  rec(io, [&] {  // A29: secant moduli, a stress over a strain that may be as small as 1e-12
    {
      Within<IO> e(io, MODULUS);
      io.r8(L.Esec1);
      io.r8(L.Esec2);
      io.r8(L.EsecT);
    }
    io.r8(S.MSHEAR(k));
  });
  rec(io, [&] {  // A30
    io.r8(L.w1);
    io.r8(L.sp1);
    io.r8(L.thetaCr);
    io.r8(L.vci);
  });
  r3(io, L.slip, L.w2, L.sp2);  // A31
  rec(io, [&] {                 // A32
    io.r8(L.csL);
    io.r8(L.csT);
  });
  rec(io, [&] {  // A33
    io.r8(L.smlC.ep);
    io.r8(L.smlC.emax);
    io.r8(L.smlC.emin);
    io.r8(L.smlC.er);
    io.r8(L.smlC.sr);
  });
  r3(io, L.smlStrain, L.smlStress, L.estT);  // A34
  rec(io, [&] {                              // A35
    flag(io, S.CRACKFLAG(k), 0, 1);
    flag(io, L.checkReq, 0, 1);
    io.r8(L.vciAllow1);
    io.r8(L.vciAllow2);
  });
  ten(io, h.slip);  // A36
  rec(io, [&] {     // A37
    io.r8(S.MEMECMIN(k));
    io.r8(h.offC.x);
    io.r8(h.offC.y);
    io.r8(h.offC.xy);
  });
  ten(io, h.offT);  // A38
  ten(io, h.offE);  // A39
  rec(io, [&] {     // A40
    flag(io, L.checkDone, 0, 1);
    flag(io, L.cracked, 0, 1);
  });
  for (Ten3* t : {&h.pre, &h.therm, &h.em, &h.fm, &h.et, &h.ftm, &h.erC, &h.srC, &h.erT, &h.srT, &h.ErC})
    ten(io, *t);  // A41 to A51
  ten(io, h.bd);  // A52
  for (Ten3* t : {&h.e0rC, &h.s0rC, &h.eiC, &h.siC, &h.ErT, &h.e0rT, &h.s0rT, &h.eiT})
    ten(io, *t);   // A53 to A60
  ten(io, h.bt);   // A61
  ten(io, h.siT);  // A62
  ten(io, h.dofs);  // A63
  rec(io, [&] {     // A64
    io.r8(L.rateStrA);
    io.r8(L.rateStrB);
    io.r8(L.smlPrev);
    io.r8(L.stPrev);
  });
  Within<IO> factors(io, FACTOR);
  rec(io, [&] {  // A65
    io.r8(L.rateFyT);
    io.r8(L.rateFuT);
  });
  r3(io, L.rateFc[0], L.rateE0[0], L.rateEc[0]);  // A66
  r3(io, L.rateFc[1], L.rateE0[1], L.rateEc[1]);  // A67
}

// The layer records of a member without layer state of its own: every layer
// holds the member's start values.
//
// Written: one layer's records, which the member's other layers repeat;
// the whole block stands once in the buffer for all the members of the
// file that share it.
void start_layers(RecWriter& w, int k) {
  State& S = STATE();
  BinFiles& f = binfiles();
  StartKey key;
  key.start = S.layers.startOf(k);
  key.n = S.layN(k);
  key.transrupt = S.TRANSRUPT(k);
  key.crackflag = S.CRACKFLAG(k);
  std::memcpy(&key.mshear, &S.MSHEAR(k), 8);
  std::memcpy(&key.ecmin, &S.MEMECMIN(k), 8);
  // The blocks made last are the likeliest to fit the next member (members
  // of a type are numbered in runs); a few are looked at.
  for (size_t i = f.blocks.size(), looked = 0; i-- > 0 && looked < 8; ++looked)
    if (f.blocks[i].key == key) {
      w.refer(f.blocks[i].bytes.at, f.blocks[i].bytes.len);
      return;
    }
  const size_t at = w.size();
  LayerState L = start_layer_of(k);
  layer_records(w, k, L);
  w.copy(at, w.size() - at, key.n - 1);
  f.blocks.push_back({key, {at, w.size() - at}});
}

// Checked: the member's values, and the start values once for each start
// layer of the run (the members that share it hold the same values).
void start_layers(FiniteCheck& c, int k) {
  State& S = STATE();
  const size_t i = static_cast<size_t>(S.layers.startOf(k));
  if (c.startSeen.size() < S.layers.start.size()) c.startSeen.resize(S.layers.start.size(), 0);
  if (i < c.startSeen.size() && c.startSeen[i]) {
    c.r8(S.MSHEAR(k));
    c.r8(S.MEMECMIN(k));
    return;
  }
  if (i < c.startSeen.size()) c.startSeen[i] = 1;
  LayerState L = start_layer_of(k);
  layer_records(c, k, L);
}

// The bytes of layer L's records.
std::vector<unsigned char> layer_bytes(int k, LayerState& L) {
  ByteBuf b;
  std::vector<Piece> pieces;
  RecWriter w(b, pieces);
  layer_records(w, k, L);
  w.finish();
  return std::vector<unsigned char>(b.data.get(), b.data.get() + b.size);
}

// Read: each layer's records into a copy of the start layer; a member whose
// saved layers hold anything but the start values gets its own layers.
void start_layers(Reader& r, int k) {
  State& S = STATE();
  const int n = S.layN(k);
  std::vector<LayerState> saved(static_cast<size_t>(n), start_layer_of(k));
  for (LayerState& L : saved) layer_records(r, k, L);
  if (!r.restoring) return;
  LayerState L0 = start_layer_of(k);
  const std::vector<unsigned char> start = layer_bytes(k, L0);
  bool same = true;
  for (int j = 0; same && j < n; ++j) same = layer_bytes(k, saved[static_cast<size_t>(j)]) == start;
  if (same) return;
  for (int j = 1; j <= n; ++j) LAY(k, j) = saved[static_cast<size_t>(j - 1)];
}

// The bytes of one layer's records A25 to A67, and of one layer's
// temperature record (B40): the same for every layer.
size_t layer_record_bytes() {
  static const size_t n = [] {
    RecSizer z;
    LayerState L;
    layer_records(z, 0, L);
    return z.bytes;
  }();
  return n;
}
constexpr size_t LAYER_TEMP_BYTES = 4 + 8 + 4;

// The layer records of a member with layers of its own: read or checked
// layer by layer.
template <class IO>
void owned_layers(IO& io, int k) {
  for (int j = 1; j <= STATE().layN(k); ++j) layer_records(io, k, LAY(k, j));
}

// Written: room for them, packed once the whole file is laid out
// (pack_owned_layers).
void owned_layers(RecWriter& w, int k) {
  const size_t n = static_cast<size_t>(STATE().layN(k));
  binfiles().layerRecs.push_back({k, w.room(n * layer_record_bytes())});
}

// The records of member k's n layers L[0..n), or their temperature
// records, packed from p on. Flattened: every record and item is inlined
// into the loop, so the packer's place stays in a register and each value
// is one load and one store.
[[gnu::flatten]] void pack_layers(unsigned char* p, int k, LayerState* L, int n) {
  RecPacker io(p);
  for (int j = 0; j < n; ++j) layer_records(io, k, L[j]);
}
[[gnu::flatten]] void pack_layer_temps(unsigned char* p, const LayerState* L, int n) {
  RecPacker io(p);
  for (int j = 0; j < n; ++j) rec(io, [&] { io.r8(L[j].temp); });
}

// Packs the layer records and the layer temperatures of the members with
// layers of their own into the room set aside for them in buffer b. The
// members are cut into runs of about the same bytes, packed in parallel on
// the engine's threads; each run's bytes depend on its own members' state
// alone, so the file is the same for any number of threads.
void pack_owned_layers(ByteBuf& b) {
  const BinFiles& f = binfiles();
  const State& S = STATE();
  struct Run {
    const OwnedLayers *from, *to;
    bool temps;
  };
  std::vector<Run> runs;
  constexpr size_t RUN_BYTES = size_t(256) << 10;
  const auto cut = [&](const std::vector<OwnedLayers>& v, size_t perLayer, bool temps) {
    size_t bytes = 0, first = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      bytes += static_cast<size_t>(S.layN(v[i].k)) * perLayer;
      if (bytes >= RUN_BYTES || i + 1 == v.size()) {
        runs.push_back({v.data() + first, v.data() + i + 1, temps});
        first = i + 1;
        bytes = 0;
      }
    }
  };
  cut(f.layerRecs, layer_record_bytes(), false);
  cut(f.layerTemps, LAYER_TEMP_BYTES, true);
  unsigned char* const base = b.data.get();
  parallel_for(static_cast<int>(runs.size()), [&](int r) {
    for (const OwnedLayers* o = runs[static_cast<size_t>(r)].from; o != runs[static_cast<size_t>(r)].to; ++o) {
      if (runs[static_cast<size_t>(r)].temps)
        pack_layer_temps(base + o->at, S.layers.at(o->k), S.layN(o->k));
      else
        pack_layers(base + o->at, o->k, S.layers.at(o->k), S.layN(o->k));
    }
  });
}

// The records A1 to A70: written by the write mode, read in the same order,
// item by item, by the seed read. The places of the per-layer and per-bar
// values are those noted beside the fields of LayerState and BarState.
template <class IO>
void state_section(IO& io, double& time, Tab1<int, MAXMEMB>& inact) {
  Model& M = MDL();
  State& S = STATE();

  rec(io, [&] { io.r8(time); });  // A1
  int cnt[5] = {M.NNODE, M.NMEMB, M.NMTYPE, M.NSUPN, M.NSUPR};
  for (int& c : cnt) {  // A2 to A6
    io.begin();
    c = io.count(c);
    io.end();
  }
  if (!io.writing) {
    if (cnt[0] != M.NNODE || cnt[1] != M.NMEMB || cnt[2] != M.NMTYPE || cnt[3] != M.NSUPN) throw SeedMismatch{};
    if (cnt[4] < 0 || cnt[4] > 3 * M.NNODE) throw SeedDamaged{};
    if (io.restoring) M.NSUPR = cnt[4];
  }
  const int NM = M.NMEMB, NN = M.NNODE;

  for (int k = 1; k <= NM; ++k) {
    rec(io, [&] {  // A7
      io.r8(M.MEMAEFF(k));
      io.r8(S.MEMAPREV(k));
    });
    Within<IO> inertia(io, SECOND_MOMENT);
    rec(io, [&] {  // A8
      io.r8(M.MEMIEFF(k));
      io.r8(S.MEMIPREV(k));
    });
  }
  for (int k = 1; k <= NM; ++k)
    rec(io, [&] {  // A9
      for (int i = 1; i <= 6; ++i) io.r8(S.MEMEND(i, k));
    });
  for (int k = 1; k <= NM; ++k)
    rec(io, [&] {  // A10
      for (int i = 1; i <= 7; ++i) io.r8(S.MEMFPAIR(i, k));
    });
  for (int k = 1; k <= NM; ++k) {
    rec(io, [&] {  // A11: the member's two temperature-load values
      Within<IO> t(io, TEMPERATURE);
      io.r8(S.MEMTEMP(1, k));
      io.r8(S.MEMTEMP(2, k));
    });
    rec(io, [&] {  // A12
      io.r8(S.FACESTRAIN(1, k));
      io.r8(S.FACESTRAIN(2, k));
    });
    rec(io, [&] { io.r8(S.MEMSECX(k)); });  // A13
    rec(io, [&] {                           // A14: shear failure, its first warning
      flag(io, S.MSHEARFAIL(k), 0, 1);
      flag(io, S.MEMSHWARN(k), 0, 1);
    });
  }
  for (int k = 1; k <= NM; ++k)
    rec(io, [&] {  // A15
      io.r8(S.MEMSECT(SECT_R1, k));
      io.r8(S.MEMSECT(SECT_R2, k));
      {
        Within<IO> length(io, LENGTH);
        io.r8(S.MEMLEN0(k));
      }
      flag(io, inact(k), 0, 1);
    });
  for (int k = 1; k <= NM; ++k) {
    rec(io, [&] {  // A16
      io.r8(S.MEMCORN(k));
      io.r8(S.MEMCORNP(k));
    });
    rec(io, [&] {  // A17
      io.r8(S.MEMCORV(k));
      io.r8(S.MEMCORVP(k));
    });
    rec(io, [&] {  // A18
      io.r8(S.MEMCORM(k));
      io.r8(S.MEMCORMP(k));
    });
    r3(io, S.MEMSGNN(k), S.MEMSGNM(k), S.MEMSGNV(k));  // A19
    r3(io, S.MEMRLXN(k), S.MEMRLXM(k), S.MEMRLXV(k));  // A20
  }
  {
    Within<IO> displacement(io, DISPLACEMENT);
    for (int n = 1; n <= NN; ++n) r3(io, S.DISP(3 * n - 2), S.DISP(3 * n - 1), S.DISP(3 * n));  // A21
  }

  for (int k = 1; k <= NM; ++k)
    for (int s = 1; s <= S.barN(k); ++s) {
      BarState& B = BAR(k, s);
      rec(io, [&] {  // A22
        io.r8(B.c.ep);
        io.r8(B.c.emax);
        io.r8(B.c.emin);
        io.r8(B.c.er);
        io.r8(B.c.sr);
      });
      rec(io, [&] {  // A23
        flag(io, B.fracC, -1, 1);
        io.r8(B.stress);
        io.r8(S.MEMDOWELF(1, k));
        io.r8(S.MEMDOWELF(2, k));
      });
      rec(io, [&] {  // A24
        {
          Within<IO> factors(io, FACTOR);
          io.r8(B.fyt);
          io.r8(B.rateFy);
          io.r8(B.rateFu);
        }
        io.r8(B.prev);
      });
    }

  for (int k = 1; k <= NM; ++k) {
    if (S.layN(k) <= 0) continue;
    if (has_layers(k)) {
      owned_layers(io, k);
    } else {
      start_layers(io, k);
    }
  }

  // A68 to A70: the current accelerations, velocities and displacements of
  // the time integration (DYNSTATE rows 2, 4, 6 / 8, 10, 12 / 14, 16, 18).
  for (int n = 1; n <= NN; ++n) {
    r3(io, S.DYNSTATE(2, n), S.DYNSTATE(4, n), S.DYNSTATE(6, n));
    r3(io, S.DYNSTATE(8, n), S.DYNSTATE(10, n), S.DYNSTATE(12, n));
    Within<IO> displacement(io, DISPLACEMENT);
    r3(io, S.DYNSTATE(14, n), S.DYNSTATE(16, n), S.DYNSTATE(18, n));
  }
}

// ---------------------------------------------- the description section ---

struct OutWork {
  Tab1<double, MAXMEMB> NR, VR, MR, IZIO;
};

void description_section(RecWriter& w, const BinArgs& a, const OutWork& ov) {
  Model& M = MDL();
  State& S = STATE();
  const int NM = M.NMEMB, NN = M.NNODE;
  auto I = [&](int v) { w.record_i4(v); };
  auto R = [&](double v) { w.record_r8(v); };
  auto C = [&](const std::string& s, size_t n) { rec(w, [&] { w.ch(s, n); }); };

  I(M.IANTYPE);                                    // B1
  for (int i = 0; i < 10; ++i) I(M.ISHEAR);        // B2 to B11
  for (int k = 1; k <= NM; ++k)                    // B12
    rec(w, [&] {
      w.i4(M.INC1(k));
      w.i4(M.INC2(k));
    });
  for (int k = 1; k <= NM; ++k) R(S.MEMLEN(k));    // B13
  for (int k = 1; k <= NM; ++k) I(M.MEMTYPE(k));   // B14
  for (int t = 1; t <= M.NMTYPE; ++t) {            // B15 to B17
    R(M.MTPROP(t).H);
    I(M.NCLAY(t));
    I(M.NSLAY(t));
  }
  C(a.title, 30);     // B18
  C(M.JOBNAME, 20);   // B19
  C(a.date, 30);      // B20
  C(a.strname, 20);   // B21
  C(M.LSID, 20);      // B22
  I(a.stage);         // B23
  I(S.ITER);          // B24
  R(a.conv);          // B25
  R(M.CONVLIM);       // B26
  R(M.AVGFAC);        // B27
  I(M.NLCASE);        // B28
  for (int c = 1; c <= M.NLCASE; ++c) {  // B29 to B31
    C(a.lcname(c), 20);
    C(a.lctitle(c), 15);
    R(M.LCTAB(c).LFCUR);
  }
  I(M.NMOUT);                                      // B32
  for (int o = 1; o <= M.NMOUT; ++o) I(M.MOUTLIST(o));  // B33
  for (int k = 1; k <= NM; ++k)                    // B34 to B38
    for (int i = 1; i <= 5; ++i) R(S.CONVFAC(i, k));
  for (int k = 1; k <= NM; ++k)                    // B39
    rec(w, [&] {
      double v[4] = {ov.NR(k), ov.VR(k), ov.MR(k), ov.IZIO(k)};
      for (double& x : v) w.r8(x);
    });
  // B40. A member without layers of its own repeats its start temperature
  // on every layer: members with the same temperature and layer count share
  // one block of the buffer (the last block made is the likeliest match).
  struct TempBlock {
    uint64_t temp = 0;
    int n = 0;
    Piece bytes;
  };
  std::vector<TempBlock> temps;
  for (int k = 1; k <= NM; ++k) {                  // B40
    if (has_layers(k)) {
      const size_t n = static_cast<size_t>(S.layN(k));
      binfiles().layerTemps.push_back({k, w.room(n * LAYER_TEMP_BYTES)});
    } else if (S.layN(k) > 0) {
      uint64_t t;
      std::memcpy(&t, &start_layer_of(k).temp, 8);
      const TempBlock* same = nullptr;
      for (size_t i = temps.size(), looked = 0; same == nullptr && i-- > 0 && looked < 4; ++looked)
        if (temps[i].temp == t && temps[i].n == S.layN(k)) same = &temps[i];
      if (same != nullptr) {
        w.refer(same->bytes.at, same->bytes.len);
        continue;
      }
      const size_t at = w.size();
      R(start_layer_of(k).temp);
      w.copy(at, w.size() - at, S.layN(k) - 1);
      temps.push_back({t, S.layN(k), {at, w.size() - at}});
    }
  }
  for (int k = 1; k <= NM; ++k)                    // B41
    for (int s = 1; s <= S.barN(k); ++s) R(BAR(k, s).temp);
  for (int k = 1; k <= NM; ++k)                    // B42 to B44
    for (int i = 1; i <= 3; ++i) R(S.MEMDEF(i, k));
  for (int k = 1; k <= NM; ++k)                    // B45 to B47
    for (int i = 1; i <= 3; ++i) R(S.MEMSECT(i, k));
  for (int n = 1; n <= NN; ++n)                    // B48
    rec(w, [&] {
      for (int d = 2; d >= 0; --d) w.r8(S.SUPREAC(3 * n - d));
    });
  for (int o = 1; o <= M.NMOUT; ++o)               // B49 to B54
    for (int j = 1; j <= S.outN(o); ++j)
      for (int i = 1; i <= 6; ++i) R(OUTREC(o, j).strain[i]);
  for (int o = 1; o <= M.NMOUT; ++o)               // B55 to B62
    for (int j = 1; j <= S.outN(o); ++j)
      for (int i = 1; i <= 8; ++i) R(OUTREC(o, j).stress[i]);
  for (int k = 1; k <= NM; ++k)                    // B63, B64
    for (int s = 1; s <= S.barN(k); ++s) {
      R(BAR(k, s).strain);
      R(BAR(k, s).stress);
    }
  for (int k = 1; k <= NM; ++k) I(S.MEMFAIL(k));   // B65
  for (int t = 1; t <= M.NMTYPE; ++t)              // B66
    for (int j = 1; j <= M.NCLAY(t); ++j) R(M.LAYERTAB(j, t).yL);
  for (int t = 1; t <= M.NMTYPE; ++t)              // B67
    for (int s = 1; s <= M.NSLAY(t); ++s) R(M.REBARTAB(s, t).Ys);
}

// Both sections into buffer b (room for `expect` bytes made first) and its
// pieces. Flattened: the records and items of the tens of thousands of
// member and node records are inlined into the loops, with the writer's
// place in a register, each item a check for room and a store (the buffer
// grows out of line).
[[gnu::flatten]] void write_sections(ByteBuf& b, std::vector<Piece>& pieces, size_t expect, double& time,
                                     Tab1<int, MAXMEMB>& inact, const BinArgs& a, const OutWork& ov) {
  RecWriter w(b, pieces);
  w.reserve(expect);
  state_section(w, time, inact);
  description_section(w, a, ov);
  w.finish();
}

[[noreturn]] void seed_stop(const char* msg) { fatal({msg, TERM8}); }

// Waits for the write of slot s, if any, adding the time waited to
// *waited; false when that write failed.
bool join(Slot& s, double* waited) {
  if (!s.writer.joinable()) return true;
  BinFiles& f = binfiles();
  const auto t0 = std::chrono::steady_clock::now();
  s.writer.join();
  *waited += since(t0);
  f.times.write += s.write_s;
  const bool ok = s.state.load(std::memory_order_acquire) != Slot::FAILED;
  s.state.store(Slot::IDLE, std::memory_order_relaxed);
  return ok;
}

[[noreturn]] void write_failed(const std::string& file) { fatal({"*ERROR* CANNOT WRITE FILE: " + file, TERM8}); }

// The slots with a write, oldest file first.
std::vector<Slot*> busy_slots() {
  std::vector<Slot*> v;
  for (Slot& s : binfiles().slot)
    if (s.writer.joinable()) v.push_back(&s);
  std::sort(v.begin(), v.end(), [](const Slot* a, const Slot* b) { return a->seq < b->seq; });
  return v;
}

// Joins the writes that have ended (every write when `all`), oldest first;
// the first that failed stops the run with its message.
void settle(bool all, double* waited) {
  for (Slot* s : busy_slots())
    if (all || s->state.load(std::memory_order_acquire) != Slot::WRITING)
      if (!join(*s, waited)) write_failed(s->name);
}

// Room for the first file of a run, whose size no earlier file gives: the
// records of the members, nodes and bars at a generous 32 bytes each (the
// layer records of members without layers of their own stand once in the
// buffer for every member that shares them).
size_t first_file_room() {
  const Model& M = MDL();
  size_t bars = 0;
  for (int k = 1; k <= M.NMEMB; ++k) bars += static_cast<size_t>(std::max(STATE().barN(k), 0));
  return 32 * (30 * static_cast<size_t>(std::max(M.NMEMB, 0)) + 6 * static_cast<size_t>(std::max(M.NNODE, 0)) +
               6 * bars) +
         (size_t(1) << 16);
}

void write_mode(const BinArgs& a, double& time, Tab1<int, MAXMEMB>& inact) {
  const Model& M = MDL();
  BinFiles& f = binfiles();
  // The bytes the file's buffer will hold: the last file's, with the layers
  // of members that own theirs by now counted afresh (members get layers
  // of their own during a run, never lose them).
  size_t owned = 0;
  for (int k = 1; k <= M.NMEMB; ++k)
    if (has_layers(k))
      owned += static_cast<size_t>(STATE().layN(k)) * (layer_record_bytes() + LAYER_TEMP_BYTES);
  const size_t expect = std::max(f.last, f.last - f.lastOwned + owned);
  // A file written at once, or a large one, comes after every file on its
  // way; a small file written in the background takes the slot of the
  // oldest.
  const bool small = expect <= SMALL_BUFFER;
  settle(!a.background || !small, &f.times.wait);
  Slot& s = f.slot[small ? f.seq % NSLOT : 0];
  if (!join(s, &f.times.wait)) write_failed(s.name);
  // Large files keep one buffer only: the first slot's.
  if (!small)
    for (Slot& o : f.slot)
      if (&o != &s && o.buf.cap > SMALL_BUFFER) {
        o.buf = ByteBuf{};
        o.pieces = std::vector<Piece>{};
      }
  const auto t0 = std::chrono::steady_clock::now();
  int nfail = 0;
  CONVRATIO(M.NMEMB, nfail, M.ISHEAR);
  auto ov = std::make_unique<OutWork>();
  OUTVALS(M.NMEMB, nfail, ov->NR, ov->VR, ov->MR, ov->IZIO);

  std::string name;
  STAGEFNAME(name, M.LSID, a.outno, ".A5R");
  if (a.modelfmt == 1) {
    con_line("  STORING RESULTS IN BINARY FILE : " + pad(name, 15));
    con_line("");
  }
  const std::string file = rtrim(name);
  const int fd = file.empty() ? -1 : ::open(job_out(file).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) write_failed(file);

  s.buf.size = 0;
  s.pieces.clear();
  f.blocks.clear();
  f.layerRecs.clear();
  f.layerTemps.clear();
  // Room for the whole file at once: growing a buffer of tens of megabytes
  // as it fills copies it again and again.
  write_sections(s.buf, s.pieces, f.last == 0 ? std::max(expect, first_file_room()) : expect, time, inact, a, *ov);
  pack_owned_layers(s.buf);
  f.last = s.buf.size;
  f.lastOwned = owned;
  f.times.build += since(t0);
  for (const Piece& p : s.pieces) f.times.bytes += static_cast<long long>(p.len);
  ++f.times.files;

  s.name = file;
  s.seq = ++f.seq;
  if (!a.background) {
    const auto t1 = std::chrono::steady_clock::now();
    const bool ok = write_out(fd, s.buf, s.pieces);
    f.times.write += since(t1);
    if (!ok) write_failed(file);
    return;
  }
  s.state.store(Slot::WRITING, std::memory_order_relaxed);
  s.writer = std::thread([&s, fd] {
    const auto t1 = std::chrono::steady_clock::now();
    const bool ok = write_out(fd, s.buf, s.pieces);
    s.write_s = since(t1);
    s.state.store(ok ? Slot::WRITTEN : Slot::FAILED, std::memory_order_release);
  });
}

void seed_mode(const BinArgs& a, double& time, Tab1<int, MAXMEMB>& inact) {
  const std::string name = FNAME(pad(a.seedname, 20), ".A5R");
  const std::string path = job_file(rtrim(name));
  if (path.empty()) {
    con_item("*ERROR*  *SEED FILE IS MISSING: EXECUTION TERMINATED*");
    WAIT();
    STOP(1);
  }
  try {
    {
      std::ifstream in(path, std::ios::binary);
      if (!in) throw SeedDamaged{};
      Reader check(in, false);
      double t = 0;
      Tab1<int, MAXMEMB>* scratch = new Tab1<int, MAXMEMB>();
      std::unique_ptr<Tab1<int, MAXMEMB>> guard(scratch);
      state_section(check, t, *scratch);
    }
    std::ifstream in(path, std::ios::binary);
    Reader restore(in, true);
    state_section(restore, time, inact);
  } catch (const SeedMismatch&) {
    seed_stop("*ERROR* SEED FILE DOES NOT MATCH THE STRUCTURE.");
  } catch (const SeedDamaged&) {
    seed_stop("*ERROR* SEED FILE IS DAMAGED OR INCOMPLETE.");
  }
  // The committed history is the state of the saved stage; the trial copies
  // start equal to it, as after an end-of-stage commit.
  State& S = STATE();
  for (int k = 1; k <= MDL().NMEMB; ++k) {
    for (int j = 1; has_layers(k) && j <= S.layN(k); ++j) {
      LayerState& L = LAY(k, j);
      L.t = L.c;
      L.smlT = L.smlC;
      L.smlFracT = L.smlFracC;
    }
    for (int s = 1; s <= S.barN(k); ++s) {
      BarState& B = BAR(k, s);
      B.t = B.c;
      B.fracT = B.fracC;
    }
  }
}

}  // namespace

void RESULTBIN(const BinArgs& a, double& time, int mode, Tab1<int, MAXMEMB>& inact) {
  if (mode == 1)
    write_mode(a, time, inact);
  else if (mode == 2)
    seed_mode(a, time, inact);
}

void FINISH_BINARY_RESULTS() { settle(true, &binfiles().times.finish); }

void CHECK_BINARY_RESULTS() { settle(false, &binfiles().times.wait); }

bool settle_binary_results() {
  bool ok = true;
  for (Slot* s : busy_slots())
    if (!join(*s, &binfiles().times.finish)) {
      con_item("*ERROR* CANNOT WRITE FILE: " + s->name);
      con_item(TERM8);
      ok = false;
    }
  return ok;
}

const BinTimes& binary_results_times() { return binfiles().times; }

BinArgs stage_bin_args(int stage, int outno, double conv) {
  const Model& M = MDL();
  BinArgs a;
  a.strname = M.STRNAME;
  a.seedname = M.SEEDNAME;
  a.date = M.JOBDATE;
  a.stage = stage;
  a.outno = outno;
  a.title = M.JOBTITLE;
  for (int c = 1; c <= MAXLCASE; ++c) {
    a.lctitle(c) = LDS().LCID(c);
    a.lcname(c) = M.LCNAME(c);
  }
  a.conv = conv;
  a.modelfmt = M.MODELFMT;
  return a;
}

int READSEED(double& time, Tab1<int, MAXMEMB>& inact) {
  const Model& M = MDL();
  const std::string name = FNAME(M.SEEDNAME, ".A5R");
  if (name == FNAME("NULL", ".A5R")) return 0;
  if (job_file(rtrim(name)).empty()) fatal({"*ERROR* SEED FILE IS MISSING.", TERM8});
  BinArgs a;
  a.seedname = M.SEEDNAME;
  RESULTBIN(a, time, 2, inact);
  return 1;
}

[[gnu::flatten]] bool SAVED_STATE_FINITE(double time, const Tab1<int, MAXMEMB>& inact) {
  FiniteCheck c;
  Tab1<int, MAXMEMB> flags = inact;
  state_section(c, time, flags);
  return c.finite;
}

long long state_record_count() {
  const Model& M = MDL();
  long long S = 0, C = 0;
  for (int k = 1; k <= M.NMEMB; ++k) {
    int t = M.MEMTYPE(k);
    if (t >= 1 && t <= MAXMTYPE) {
      S += M.NSLAY(t);
      C += M.NCLAY(t);
    }
  }
  return 6 + 14LL * M.NMEMB + 4LL * M.NNODE + 3 * S + 43 * C;
}

long long description_record_count() {
  const Model& M = MDL();
  long long S = 0, C = 0, CO = 0, CT = 0, ST = 0;
  for (int k = 1; k <= M.NMEMB; ++k) {
    int t = M.MEMTYPE(k);
    if (t >= 1 && t <= MAXMTYPE) {
      S += M.NSLAY(t);
      C += M.NCLAY(t);
    }
  }
  for (int o = 1; o <= M.NMOUT; ++o) {
    int m = M.MOUTLIST(o);
    if (m >= 1 && m <= M.NMEMB) CO += M.NCLAY(M.MEMTYPE(m));
  }
  for (int t = 1; t <= M.NMTYPE; ++t) {
    CT += M.NCLAY(t);
    ST += M.NSLAY(t);
  }
  return 23 + 16LL * M.NMEMB + 3LL * M.NMTYPE + 3LL * M.NLCASE + M.NMOUT + M.NNODE + C + 3 * S + 14 * CO + CT + ST;
}

}  // namespace kx
