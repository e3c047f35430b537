/*
 * Exchanges stiffness, forces and displacements of a structural solve with an outside coordinator,
 * over a socket (mode 1), exchange files (mode 2) or the console with a binary stream (mode 3).
 * COUPLESETUP fixes the mode and scheme first, then COUPLEBEGIN or COUPLECLEAR zeroes the matrix,
 * COUPLEADD sums member stiffness into it, and COUPLEXCH sends the system and takes displacements
 * back. COUPLESTAGE closes a load stage and COUPLEDYN trades masses and stiffness for eigenvalues.
 * The calls share one Coupling object, and arrays count from 1 with element 0 unused. Link and
 * input errors end the run through link_stop.
 */
#include "driver/coupling.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "common/textfile.h"
#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "net/carrier.h"
#include "net/tcp.h"

namespace kx {

namespace {

using net::Bytes;

Coupling& C() { return CPL(); }

// ---------------------------------------------------------------- stops

[[noreturn]] void link_stop(std::initializer_list<std::string> lines) {
  // The flush result is ignored on purpose: link_failed ends here too, so reporting a failed flush
  // from this point would loop back into the same stop.
  if (C().bin) C().bin->flush();
  for (const std::string& l : lines) con_item(l);
  con_item("        EXECUTION IS TERMINATED.*");
  CON().flush();
  // With files or standard streams the coordinator owns standard input: no
  // wait for Enter there.
  if (C().ICOMM == 1) WAIT();
  STOP(1);
}

std::string num(long long v) { return std::to_string(v); }

[[noreturn]] void out_of_range(const std::string& what, long long v, long long lo, long long hi) {
  link_stop({"*ERROR* COUPLING VALUE OUT OF RANGE: " + what + " = " + num(v) + ", ALLOWED " + num(lo) + " TO " +
             num(hi) + "."});
}

// The code is read as an errno value except for LINK_CLOSED, which has its own text because
// strerror does not know it.
[[noreturn]] void link_failed(int code, const std::string& what) {
  std::string why = code == net::LINK_CLOSED ? "CONNECTION CLOSED BY THE COORDINATOR" : std::strerror(code);
  link_stop({"*ERROR* COUPLING LINK FAILED (code " + num(code) + "): " + why, "        WHILE " + what + "."});
}

// ---------------------------------------------------------------- console

// Console lines of the protocol: the binary stream goes first, so the
// coordinator sees the bytes in protocol order.
void cline(const std::string& text) {
  if (C().bin && !C().bin->flush()) link_failed(EPIPE, "WRITING THE BINARY STREAM");
  con_item(text);
  CON().flush();
}

// Both output streams are flushed before blocking, since the coordinator may answer only after it
// has seen the prompt. A null input stream counts as ended input. The result is one line without
// its line end, including a carriage return left by a CRLF source.
std::string read_line(const std::string& what) {
  if (C().bin) C().bin->flush();
  CON().flush();
  std::string line;
  const net::LineStatus st =
      IO().in ? net::read_line_within(*IO().in, IO().in_fd, C().settings.reply_timeout_ms(), line)
              : net::LineStatus::end;
  if (st == net::LineStatus::timeout)
    link_stop({"*ERROR* NO COUPLING INPUT WITHIN " + num(C().settings.reply_timeout_s) + " s WHILE READING " +
               what + "."});
  if (st != net::LineStatus::ok) link_stop({"*ERROR* COUPLING INPUT ENDED WHILE READING " + what + "."});
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The pause of a coupled run: a prompt line holding a single blank, then one
// line of input whose content is not used.
void pause() {
  cline("");
  read_line("THE ANSWER TO A PAUSE");
}

// One free-format set of n values from the console: it starts on a new line
// and runs over as many lines as it needs; blanks, tabs and commas separate,
// "r*v" repeats, a slash ends the set (the rest keep their values, marked by
// an empty token); the rest of the line where the set ends is ignored.
std::vector<std::string> read_set(size_t n, const std::string& what) {
  // With n = 4, the line "1 2*5 /" gives "1", then "5" twice from the repeat, and the slash fills
  // the fourth place with an empty token. With n = 0 no line is read at all.
  std::vector<std::string> tok;
  while (tok.size() < n) {
    std::string line = read_line(what);
    size_t i = 0;
    bool slash = false;
    while (i < line.size() && tok.size() < n) {
      char c = line[i];
      if (c == ' ' || c == '\t' || c == ',') {
        ++i;
        continue;
      }
      // The slash is tested here and also ends a token below, so "7/" gives the token "7" first
      // and then stops the set.
      if (c == '/') {
        slash = true;
        break;
      }
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',' && line[j] != '/') ++j;
      std::string t = line.substr(i, j - i);
      i = j;
      size_t star = t.find('*');
      long rep = 1;
      if (star != std::string::npos) {
        char* e = nullptr;
        rep = std::strtol(t.c_str(), &e, 10);
        // The count must be digits right up to the star and at least 1, so "0*5" and "x*5" stop
        // the run. "3*" passes and yields three empty tokens, which leave three values unchanged.
        if (e != t.c_str() + star || rep < 1) link_stop({"*ERROR* COUPLING INPUT IS NOT A NUMBER: " + t});
        t = t.substr(star + 1);
      }
      // A repeat larger than the places left is cut at n, so a huge count cannot grow the vector.
      for (long r = 0; r < rep && tok.size() < n; ++r) tok.push_back(t);
    }
    if (slash) tok.resize(n);
  }
  return tok;
}

// Returns false without touching v when characters are left over or the number does not fit an
// int. The explicit limits matter where long is wider than int, because strtol then accepts more
// than v can hold.
bool parse_int(const std::string& t, int& v) {
  if (t.empty()) return true;  // null value: unchanged
  errno = 0;
  char* e = nullptr;
  long x = std::strtol(t.c_str(), &e, 10);
  if (*e != '\0' || errno != 0 || x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
    return false;
  v = static_cast<int>(x);
  return true;
}

// Takes the text by value because Fortran exponents are rewritten in place: "1.5D3" becomes
// "1.5E3" and gives 1500. Overflow, "inf" and "nan" are not rejected here; the callers' values go
// through check_finite later.
bool parse_real(std::string t, double& v) {
  if (t.empty()) return true;
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'E';
  char* e = nullptr;
  double x = std::strtod(t.c_str(), &e);
  if (*e != '\0' || e == t.c_str()) return false;
  v = x;
  return true;
}

// An empty token leaves the starting 0, so a bare slash answers 0. For the mode and the scheme
// that falls outside the allowed range and stops the run, while for a count it means none.
int read_int(const std::string& what) {
  int v = 0;
  std::string t = read_set(1, what)[0];
  if (!parse_int(t, v)) link_stop({"*ERROR* COUPLING INPUT IS NOT A NUMBER: " + t});
  return v;
}

// Places with an empty token keep what v held on entry, so the caller must fill the array
// beforehand.
void read_ints(int* v, size_t n, const std::string& what) {
  std::vector<std::string> t = read_set(n, what);
  for (size_t k = 0; k < n; ++k)
    if (!parse_int(t[k], v[k])) link_stop({"*ERROR* COUPLING INPUT IS NOT A NUMBER: " + t[k]});
}

void read_reals(double* v, size_t n, const std::string& what) {
  if (n == 0) return;
  std::vector<std::string> t = read_set(n, what);
  for (size_t k = 0; k < n; ++k)
    if (!parse_real(t[k], v[k])) link_stop({"*ERROR* COUPLING INPUT IS NOT A NUMBER: " + t[k]});
}

// ---------------------------------------------------------------- log

void log_line(const std::string& text) {
  // The first line of a run truncates the log and later ones append. The file is opened and closed
  // for each line, so what is logged so far is on disk even if the run stops. The flag lives in
  // the coupling state, so a new set-up starts the log afresh.
  std::ofstream f(job_out("fort.333"), C().log_started ? std::ios::app : std::ios::trunc);
  C().log_started = true;
  f << text << '\n';
}

// ---------------------------------------------------------------- carriers

void tcp_send(const Bytes& b, const std::string& what) {
  int st = net::SOCKSEND(C().sock, b.data(), static_cast<long>(b.size()));
  if (st != 0) link_failed(st, "SENDING " + what);
}

// Sends the marker characters without a terminating zero, so "##" is exactly two bytes on the
// wire.
void tcp_send(const char* text) {
  int st = net::SOCKSEND(C().sock, text, static_cast<long>(std::strlen(text)));
  if (st != 0) link_failed(st, "SENDING THE MARKER");
}

Bytes tcp_recv(size_t n, const std::string& what) {
  Bytes b(n);
  int st = net::SOCKRECV(C().sock, b.data(), static_cast<long>(n));
  if (st != 0) link_failed(st, "RECEIVING " + what);
  return b;
}

// Needs the binary stream, which COUPLESETUP creates in mode 3 only. Flushing text before and
// bytes after keeps the order right in both directions, together with the flush in cline.
void bin_write(const Bytes& b) {
  CON().flush();  // text written before goes first
  C().bin->write(b);
  if (!C().bin->flush()) link_failed(EPIPE, "WRITING THE BINARY STREAM");
}

void file_write(const std::string& name, const Bytes& b) {
  if (!net::write_file(job_out(name), b)) link_stop({"*ERROR* EXCHANGE FILE " + name + " CANNOT BE WRITTEN."});
}

// Returns at least n bytes or stops the run. A positive poll_ms first waits for the file, up to
// the reply timeout; 0 expects it to be there already.
Bytes file_read(const std::string& name, size_t n, int poll_ms) {
  const std::string path = job_out(name);
  if (poll_ms > 0) {
    if (!net::wait_for_file(path, poll_ms, C().settings.reply_timeout_ms()))
      link_stop({"*ERROR* EXCHANGE FILE " + name + " DID NOT APPEAR WITHIN " + num(C().settings.reply_timeout_s) +
                 " s."});
  }
  Bytes b;
  if (!net::read_file(path, n, b)) link_stop({"*ERROR* EXCHANGE FILE " + name + " IS MISSING."});
  if (b.size() < n)
    link_stop({"*ERROR* EXCHANGE FILE " + name + " IS TOO SHORT: " + num(static_cast<long long>(b.size())) +
               " OF " + num(static_cast<long long>(n)) + " BYTES."});
  return b;
}

// Decodes n eight-byte values into elements 1 to n, leaving element 0 at zero. b must hold at
// least 8*n bytes, which the receive and file routines make sure of before it gets here.
std::vector<double> reals(const Bytes& b, size_t n) {
  std::vector<double> v(n + 1, 0.0);
  for (size_t k = 0; k < n; ++k) v[k + 1] = net::get_f64(b.data() + 8 * k);
  return v;
}

// Starts at 1 because element 0 is padding. A single NaN or infinity would otherwise spread
// through the reactions, the recovery or the damping.
void check_finite(const std::vector<double>& v, const std::string& what) {
  for (size_t k = 1; k < v.size(); ++k)
    if (!std::isfinite(v[k]))
      link_stop({"*ERROR* COUPLING VALUE OUT OF RANGE: " + what + " " + num(static_cast<long long>(k)) +
                 " IS NOT A FINITE NUMBER."});
}

// ---------------------------------------------------------------- messages

// F(i) = FEXT(i) - FINT(i), i = 1..NDOF, after what b holds.
void force_block(const CoupledArrays& a, Bytes& b) {
  for (int i = 1; i <= C().NDOF; ++i) net::put_f64(b, a.FEXT[i] - a.FINT[i]);
}

// Scheme 1: the free-free block of SKDENSE, lower triangle with the
// diagonal, column by column; every entry that is not exactly 0.
void stiffness_list_dense(Bytes& b) {
  Coupling& c = C();
  // Starting p at q visits the diagonal and what lies below it. For NDOF = 2 the order is (1,1),
  // (2,1), (2,2). No entry count is sent, so the reader has to find the end of the list from the
  // data or the marker.
  for (int q = 1; q <= c.NDOF; ++q)
    for (int p = q; p <= c.NDOF; ++p) {
      double v = c.SK(p, q);
      if (v != 0.0) {
        net::put_i32(b, p);
        net::put_i32(b, q);
        net::put_f64(b, v);
      }
    }
}

// Scheme 2 (dynamic exchange): the compressed rows of the full matrix in the
// coupled numbering, row by row in stored order.
void stiffness_list_rows(Bytes& b) {
  const Condensed& k = C().cond;
  const auto &ia = k.Kia(), &ja = k.Kja();
  const auto& a = k.Ka();
  // Rows are delimited by ia[r] and ia[r+1], so the last row reads ia[NDOF+1] and the array needs
  // NDOF+2 elements. With a shorter one the list stays empty.
  if (ia.size() < static_cast<size_t>(k.NDOF) + 2) return;
  for (int r = 1; r <= k.NDOF; ++r)
    for (int e = ia[static_cast<size_t>(r)]; e < ia[static_cast<size_t>(r) + 1]; ++e)
      if (a[static_cast<size_t>(e)] != 0.0) {
        net::put_i32(b, r);
        net::put_i32(b, ja[static_cast<size_t>(e)]);
        net::put_f64(b, a[static_cast<size_t>(e)]);
      }
}

// The condensed force block and the interface stiffness, in the send
// buffer of the link (kept from one exchange to the next).
const Bytes& condensed_block() {
  const Condensed& k = C().cond;
  Bytes& b = C().sendbuf;
  b.clear();
  for (int i = 1; i <= k.NIFACE; ++i) net::put_f64(b, k.FB[static_cast<size_t>(i)]);
  for (int i = 1; i <= k.NSCHUR; ++i) net::put_f64(b, k.S[static_cast<size_t>(i)]);
  return b;
}

// The data of one iteration exchange of the current scheme, in the send
// buffer.
const Bytes& iteration_data(const CoupledArrays& a) {
  if (C().ISCHEME == 2) return condensed_block();
  Bytes& b = C().sendbuf;
  b.clear();
  force_block(a, b);
  stiffness_list_dense(b);
  return b;
}

[[noreturn]] void solver_failed(int err) {
  link_stop({"*ERROR* MKL PARDISO FAILED, EFLAG = " + num(err), "*ERROR* STIFFNESS MATRIX IS NOT POSITIVE DEFINITE."});
}

// Receives (or reads) n displacements for the current carrier.
std::vector<double> displacements(size_t n, int poll_ms, const std::string& what) {
  Coupling& c = C();
  std::vector<double> d;
  if (c.ICOMM == 1) {
    d = reals(tcp_recv(8 * n, what), n);
  } else if (c.ICOMM == 2) {
    d = reals(file_read("Tovan_Out.bin", 8 * n, poll_ms), n);
  } else {
    d.assign(n + 1, 0.0);
    read_reals(d.data() + 1, n, what);
  }
  check_finite(d, "DISPLACEMENT");
  return d;
}

}  // namespace

// ------------------------------------------------------------------ state

Coupling& CPL() {
  static Coupling c;
  return c;
}

void reset_coupling() {
  Coupling& c = CPL();
  // The socket is closed and pending bytes are flushed while the old state still holds them. The
  // object is then rebuilt in the same storage, so references obtained earlier from CPL() refer to
  // the new state.
  net::SOCKCLOSE(c.sock);
  if (c.bin) c.bin->flush();
  c.bin.reset();
  c.~Coupling();
  new (&c) Coupling();
}

// Without the file the defaults stand. Text after # or ; is dropped, section headings in square
// brackets are skipped and keys ignore case. An unknown key or a bad value stops the run instead
// of falling back to a default.
CouplingSettings read_coupling_settings() {
  CouplingSettings s;
  std::string path = job_file("COUPLING.INI");
  if (path.empty()) return s;
  std::ifstream f(path);
  std::string line;
  int no = 0;
  while (std::getline(f, line)) {
    ++no;
    size_t h = line.find_first_of("#;");
    if (h != std::string::npos) line.erase(h);
    auto trim = [](std::string t) {
      size_t a = t.find_first_not_of(" \t\r"), b = t.find_last_not_of(" \t\r");
      return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    line = trim(line);
    if (line.empty() || line[0] == '[') continue;
    size_t eq = line.find('=');
    std::string key = trim(line.substr(0, eq)), val = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto bad = [&] {
      link_stop({"*ERROR* COUPLING.INI LINE " + num(no) + ": BAD VALUE OF " + key + ": " + val});
    };
    auto positive = [&](int& out, int most) {
      int v = 0;
      // The empty test is needed because parse_int accepts an empty string as "unchanged", which
      // would otherwise depend on the starting v alone.
      if (!parse_int(val, v) || val.empty() || v < 1 || v > most)
        link_stop({"*ERROR* COUPLING.INI LINE " + num(no) + ": BAD VALUE OF " + key + ": " + val,
                   "        ALLOWED 1 TO " + num(most) + "."});
      out = v;
    };
    if (key == "address") {
      if (!net::valid_ipv4(val)) bad();
      s.address = val;
    } else if (key == "connect_timeout") {
      positive(s.connect_timeout_s, CouplingSettings::MAX_TIMEOUT_S);
    } else if (key == "retry_pause") {
      positive(s.retry_pause_ms, CouplingSettings::MAX_PAUSE_MS);
    } else if (key == "reply_timeout") {
      positive(s.reply_timeout_s, CouplingSettings::MAX_TIMEOUT_S);
    } else {
      link_stop({"*ERROR* COUPLING.INI LINE " + num(no) + ": UNKNOWN SETTING " + key});
    }
  }
  return s;
}

// ------------------------------------------------------------------ set-up

void COUPLESETUP() {
  const Geometry& g = GEO();
  std::vector<int> eq(static_cast<size_t>(g.NDOFT) + 1, 0);
  for (int k = 1; k <= g.NDOFT; ++k) eq[static_cast<size_t>(k)] = g.EQNUM(k);
  COUPLESETUP(g.NDOF, g.NDOFT, eq.data());
}

// EQNUM must have NDOFT+1 elements, with element 0 unused. The prompts and reads follow a fixed
// order that the coordinator has to match: mode, port for a socket, scheme, then for scheme 2 the
// interface count and list.
void COUPLESETUP(int NDOF, int NDOFT, const int* EQNUM) {
  reset_coupling();
  Coupling& c = CPL();
  c.NDOF = NDOF;
  c.NDOFT = NDOFT;
  c.EQNUM.assign(EQNUM, EQNUM + NDOFT + 1);
  c.ICOMM = 2;  // stops before the mode is known do not wait for Enter
  c.settings = read_coupling_settings();

  cline("Enter Communication Mode: ##");
  int mode = read_int("THE COMMUNICATION MODE");
  if (mode < 1 || mode > 3) out_of_range("COMMUNICATION MODE", mode, 1, 3);
  c.ICOMM = mode;
  c.ISCHEME = 1;

  if (c.ICOMM == 1) {
    cline("Enter port number:");
    int port = read_int("THE PORT NUMBER");
    net::ConnectOptions o;
    // The factor is a long long so that seconds turn into milliseconds without overflowing an int.
    o.timeout_ms = 1000LL * c.settings.connect_timeout_s;
    o.pause_ms = c.settings.retry_pause_ms;
    o.recv_timeout_ms = c.settings.reply_timeout_ms();
    int st = net::SOCKCONNECT(c.settings.address, port, o, c.sock);
    if (st != 0)
      link_stop({"*ERROR* NO COORDINATOR AT " + c.settings.address + " PORT " +
                 num(static_cast<unsigned>(port) & 0xFFFFu) + " (code " + num(st) + ")."});
    c.ISCHEME = net::get_i32(tcp_recv(4, "THE SCHEME WORD").data());
  } else {
    if (c.ICOMM == 3) {
      // For standard output the binary stream writes to its own duplicate descriptor, past the
      // buffer of std::cout, hence the flush before it is made. Any other output stream is shared
      // directly.
      if (IO().out == &std::cout) {
        std::cout.flush();
        int fd = ::dup(STDOUT_FILENO);
        if (fd < 0) link_failed(errno, "OPENING THE BINARY STREAM");
        c.bin = std::make_unique<net::FdSink>(fd);
      } else {
        c.bin = std::make_unique<net::StreamSink>(*IO().out);
      }
    }
    c.ISCHEME = read_int("THE COUPLING SCHEME");
  }
  if (c.ISCHEME != 1 && c.ISCHEME != 2) out_of_range("ISCHEME", c.ISCHEME, 1, 2);

  if (c.ISCHEME == 2) {
    if (c.ICOMM == 1)
      c.NIFACE = net::get_i32(tcp_recv(4, "THE INTERFACE COUNT").data());
    else
      c.NIFACE = read_int("THE INTERFACE COUNT");
    if (c.NIFACE < 0 || c.NIFACE > NDOF) out_of_range("NIFACE", c.NIFACE, 0, NDOF);
    c.IFACE.assign(static_cast<size_t>(c.NIFACE) + 1, 0);
    if (c.ICOMM == 1) {
      Bytes b = tcp_recv(4 * static_cast<size_t>(c.NIFACE), "THE INTERFACE LIST");
      for (int k = 1; k <= c.NIFACE; ++k) c.IFACE[static_cast<size_t>(k)] = net::get_i32(b.data() + 4 * (k - 1));
    } else if (c.NIFACE > 0) {
      read_ints(c.IFACE.data() + 1, static_cast<size_t>(c.NIFACE), "THE INTERFACE LIST");
    }
    // The list must name each free equation at most once and stay within 1 to NDOF. This is
    // checked before cond.setup, which takes the list as given, and before NINTER is used as the
    // number of remaining equations.
    std::vector<char> seen(static_cast<size_t>(NDOF) + 1, 0);
    for (int k = 1; k <= c.NIFACE; ++k) {
      int e = c.IFACE[static_cast<size_t>(k)];
      if (e < 1 || e > NDOF) out_of_range("IFACE(" + num(k) + ")", e, 1, NDOF);
      if (seen[static_cast<size_t>(e)])
        link_stop({"*ERROR* COUPLING VALUE OUT OF RANGE: IFACE(" + num(k) + ") = " + num(e) + " IS REPEATED."});
      seen[static_cast<size_t>(e)] = 1;
    }
    c.NINTER = NDOF - c.NIFACE;
    c.cond.setup(NDOF, NDOFT, EQNUM, c.IFACE);
  } else {
    // The cast comes before the product because NDOFT squared can pass the int limit: 50000
    // squared is 2.5e9, above 2147483647.
    c.SKDENSE.assign(static_cast<size_t>(NDOFT) * NDOFT, 0.0);
  }
  // Set last, so the coupling counts as active only once the link, the scheme and the storage are
  // ready.
  c.active = true;
}

// ------------------------------------------------------------------ assembly

void COUPLEBEGIN(double* FEXT) {
  // Scheme 1 only zeroes the dense matrix and leaves FEXT alone; the condensed scheme receives
  // FEXT as well. Either way this has to come before COUPLEADD, which adds to what is stored.
  Coupling& c = CPL();
  if (c.ISCHEME == 2)
    c.cond.begin(FEXT);
  else
    std::fill(c.SKDENSE.begin(), c.SKDENSE.end(), 0.0);
}

void COUPLECLEAR() {
  Coupling& c = CPL();
  if (c.ISCHEME == 2)
    c.cond.clear();
  else
    std::fill(c.SKDENSE.begin(), c.SKDENSE.end(), 0.0);
}

// dofs holds six structure numbers, which are mapped to equation numbers of the current scheme
// before adding. In scheme 1 the whole 6 by 6 block goes in, so both triangles are filled;
// COUPLEXCH relies on that when it multiplies full rows for the reactions.
void COUPLEADD(const int dofs[6], const double k[6][6]) {
  Coupling& c = CPL();
  int r[6];
  if (c.ISCHEME == 2) {
    for (int i = 0; i < 6; ++i) r[i] = c.cond.IMAP[static_cast<size_t>(dofs[i])];
    c.cond.add_member(r, k);
    return;
  }
  for (int i = 0; i < 6; ++i) r[i] = c.EQNUM[static_cast<size_t>(dofs[i])];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) c.SK(r[i], r[j]) += k[i][j];
}

// ------------------------------------------------------------------ exchange

void COUPLEXCH(const CoupledArrays& a) {
  Coupling& c = CPL();
  const int NDOF = c.NDOF, NDOFT = c.NDOFT;
  if (c.ISCHEME == 1) {
    // Loads of the prescribed support displacements, from the dense matrix.
    for (int i = 1; i <= NDOF; ++i) {
      double s = 0;
      for (int j = NDOF + 1; j <= NDOFT; ++j) s += c.SK(i, j) * a.DISP[j];
      // Equations 1 to NDOF are free and the rest are prescribed. With a coupling stiffness of -5
      // and a support displacement of 0.1, FINT grows by -0.5 and the force sent rises by 0.5.
      // This must precede building the message, and it changes the caller's FINT.
      a.FINT[i] += s;
    }
    const Bytes& data = iteration_data(a);
    std::vector<double> d;
    if (c.ICOMM == 1) {
      tcp_send(data, "THE FORCES AND STIFFNESS");
      tcp_send("##");
      d = displacements(static_cast<size_t>(NDOF), 0, "THE DISPLACEMENTS");
    } else if (c.ICOMM == 2) {
      // The file is complete before the marker line announces it, and the reply file is looked for
      // only after the pause has been answered.
      file_write("Tovan_In.bin", data);
      cline("##");
      pause();
      d = displacements(static_cast<size_t>(NDOF), 1000, "THE DISPLACEMENTS");
    } else {
      bin_write(data);
      cline("##");
      pause();
      d = displacements(static_cast<size_t>(NDOF), 0, "THE DISPLACEMENTS");
    }
    for (int i = 1; i <= NDOF; ++i) a.DISP[i] = d[static_cast<size_t>(i)];
    // The reactions are the full prescribed rows times all displacements, less the applied load,
    // so the new free displacements must be stored first.
    for (int k = NDOF + 1; k <= NDOFT; ++k) {
      double s = 0;
      for (int j = 1; j <= NDOFT; ++j) s += c.SK(k, j) * a.DISP[j];
      a.SUPREAC[k] = s - a.FEXT[k];
    }
    return;
  }

  // Scheme 2: condense, exchange the interface, recover the interior.
  int err = c.cond.condense(a.FEXT, a.FINT, a.DISP);
  if (err != 0) solver_failed(err);
  // The block is built after condense, which produces the forces and stiffness it copies. A failed
  // factorization stops the run before anything is sent.
  const Bytes& data = condensed_block();
  const size_t n = static_cast<size_t>(c.NIFACE);
  std::vector<double> xb;
  if (c.ICOMM == 1) {
    tcp_send(data, "THE CONDENSED FORCES AND STIFFNESS");
    tcp_send("##");
    xb = displacements(n, 0, "THE INTERFACE DISPLACEMENTS");
  } else if (c.ICOMM == 2) {
    file_write("Tovan_In.bin", data);
    cline("##");
    pause();
    log_line("Write S and F - OK");
    xb = displacements(n, 100, "THE INTERFACE DISPLACEMENTS");
    log_line("Read  D - OK");
  } else {
    bin_write(data);
    cline("##");
    pause();
    xb = displacements(n, 0, "THE INTERFACE DISPLACEMENTS");
  }
  err = c.cond.recover(xb, a.FEXT, a.DISP, a.SUPREAC);
  if (err != 0) solver_failed(err);
}

void COUPLESTAGE(const CoupledArrays& a) {
  Coupling& c = CPL();
  if (c.ICOMM == 1) {
    const Bytes& data = iteration_data(a);
    char reply[2] = {' ', ' '};
    // The same data goes out again after each two-byte reply that is not "$$", so the coordinator
    // decides when the stage ends. The block is built once, because nothing in the loop changes
    // the send buffer.
    while (!(reply[0] == '$' && reply[1] == '$')) {
      tcp_send(data, "THE STAGE-END DATA");
      tcp_send("$$");
      Bytes r = tcp_recv(2, "THE STAGE-END REPLY");
      reply[0] = static_cast<char>(r[0]);
      reply[1] = static_cast<char>(r[1]);
    }
  } else if (c.ICOMM == 2) {
    cline("$$");
    pause();
    log_line("GotoNextLoadStage - OK");
  } else {
    // The marker goes through the binary stream as two raw bytes, not as a console line.
    bin_write(Bytes{'$', '$'});
    pause();
  }
}

// Sends NDOF masses followed by the stiffness list, receives the eigenvalues, and derives periods
// and Rayleigh damping. The results in d are indexed by mode from 1.
void COUPLEDYN(const double* EQMASS, CoupledDynamics& d) {
  Coupling& c = CPL();
  const int NDOF = c.NDOF;
  Bytes data;
  for (int i = 1; i <= NDOF; ++i) net::put_f64(data, EQMASS[i]);
  if (c.ISCHEME == 2)
    stiffness_list_rows(data);
  else
    stiffness_list_dense(data);

  // Has to run before any eigenvalue is stored: it bounds the count by NDOF and sizes EIGVAL, into
  // which the console branch reads directly.
  auto check_neig = [&](int n) {
    if (n < 0 || n > NDOF) out_of_range("NEIG", n, 0, NDOF);
    c.NEIG = n;
    c.EIGVAL.assign(static_cast<size_t>(n) + 1, 0.0);
  };
  if (c.ICOMM == 1) {
    tcp_send(data, "THE MASSES AND STIFFNESS");
    tcp_send("##");
    check_neig(net::get_i32(tcp_recv(4, "THE EIGEN COUNT").data()));
    c.EIGVAL = reals(tcp_recv(8 * static_cast<size_t>(c.NEIG), "THE EIGENVALUES"), static_cast<size_t>(c.NEIG));
  } else if (c.ICOMM == 2) {
    file_write("DTovan_In.bin", data);
    log_line("write DTovan_In");
    // With files the count is read before the marker and the pause; in console mode it is read
    // after them.
    check_neig(read_int("THE EIGEN COUNT"));
    log_line("read num eigen");
    cline("##");
    pause();
    c.EIGVAL = reals(file_read("DTovan_Out.bin", 8 * static_cast<size_t>(c.NEIG), 0), static_cast<size_t>(c.NEIG));
    log_line("read eigen values");
  } else {
    bin_write(data);
    cline("##");
    pause();
    check_neig(read_int("THE EIGEN COUNT"));
    read_reals(c.EIGVAL.data() + 1, static_cast<size_t>(c.NEIG), "THE EIGENVALUES");
  }
  check_finite(c.EIGVAL, "EIGENVALUE");

  const int n = c.NEIG;
  std::vector<double> w(static_cast<size_t>(n) + 1, 0.0);
  d.PERIOD.assign(static_cast<size_t>(n) + 1, 0.0);
  d.DAMPING.assign(static_cast<size_t>(n) + 1, 0.0);
  for (int k = 1; k <= n; ++k) {
    double e = c.EIGVAL[static_cast<size_t>(k)];
    // The circular frequency is the square root of the eigenvalue: 4 gives 2 and a period of about
    // 3.1416. Values that are zero or negative keep frequency and period at 0, which avoids a
    // division by zero.
    w[static_cast<size_t>(k)] = e > 0 ? std::sqrt(e) : 0.0;
    if (e > 0) d.PERIOD[static_cast<size_t>(k)] = 6.28318530717958 / w[static_cast<size_t>(k)];
  }
  // With both ratios zero the damping percentages stay 0 and the Rayleigh factors in d are left as
  // they were.
  if (d.XI1 == 0 && d.XI2 == 0) return;
  // Rayleigh damping from the coordinator's frequencies.
  auto mode_freq = [&](const char* name, int m) {
    if (m < 1 || m > n) out_of_range(name, m, 1, n);
    double x = w[static_cast<size_t>(m)];
    if (!(x > 0))
      link_stop({std::string("*ERROR* COUPLING VALUE OUT OF RANGE: EIGENVALUE OF ") + name + " = " + num(m) +
                 " IS NOT POSITIVE."});
    return x;
  };
  if (n < 2) {
    d.XI2 = 0;
    d.MODE2 = 0;
    // One mode can fix one factor only, so damping is purely stiffness-proportional. A ratio of
    // 0.05 at frequency 10 gives RAYA1 = 0.01.
    d.RAYA1 = 2 * d.XI1 / mode_freq("MODE1", d.MODE1);
    d.RAYA0 = 0;
  } else {
    double w1 = mode_freq("MODE1", d.MODE1), w2 = mode_freq("MODE2", d.MODE2);
    // Equal frequencies, including the same mode chosen twice, would make the denominator below
    // zero.
    if (w1 == w2)
      link_stop({"*ERROR* COUPLING VALUE OUT OF RANGE: MODE1 AND MODE2 HAVE THE SAME FREQUENCY."});
    // Solves ratio = RAYA0/(2w) + RAYA1*w/2 at both frequencies. For w1 = 2, w2 = 4 and both
    // ratios 0.05, RAYA1 is about 0.01667 and RAYA0 about 0.1333.
    d.RAYA1 = 2 * (d.XI2 - d.XI1 * w1 / w2) * w2 / (w2 * w2 - w1 * w1);
    d.RAYA0 = 2 * d.XI1 * w1 - w1 * w1 * d.RAYA1;
  }
  for (int k = 1; k <= n; ++k) {
    double x = w[static_cast<size_t>(k)];
    // Evaluates the same relation for each mode as a percentage; in that example the mode with
    // frequency 2 gets back 5. Modes without a positive frequency stay at 0.
    if (x > 0) d.DAMPING[static_cast<size_t>(k)] = (x * d.RAYA1 / 2 + d.RAYA0 / (2 * x)) * 100;
  }
}

}  // namespace kx
