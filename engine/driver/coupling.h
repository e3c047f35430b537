// Coupled runs (modelling format 2): the engine as one substructure driven
// by the outside coordinator Tovan. Once per iteration the engine sends its
// unbalanced forces and stiffness and takes back the displacements of its
// free equations; at the end of every load stage it waits for the
// coordinator's leave; in a dynamic run it hands over masses and stiffness
// once, after the first stage, and takes back eigenvalues.
//
// Carriers (ICOMM): 1 TCP to the coordinator, 2 exchange files in the job
// folder, 3 the engine's own standard streams. Schemes (ISCHEME): 1 the full
// free-free stiffness, 2 the stiffness condensed onto the coordinator's
// interface equations (driver/condense.h).
//
// Every value received is checked; a link error, a short exchange file or a
// value out of range stops the run with an "*ERROR* " message. The
// coordinator's address comes from COUPLING.INI in the job folder.
//
// Arrays are one-based (p[k] is entry k) in equation order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "driver/condense.h"

namespace kx {

namespace net {
class ByteSink;
}

// COUPLING.INI ("key = value" lines; '#' or ';' start a comment; [sections]
// are ignored; keys without regard to case):
//   address         = 127.0.0.1   coordinator IPv4 address
//   connect_timeout = 60          seconds of connection attempts
//   retry_pause     = 100         milliseconds between two attempts
//   reply_timeout   = 600         seconds to wait for any reply of the
//                                 coordinator: a TCP receive, an exchange
//                                 file, a line on standard input
// Time-outs are 1 to MAX_TIMEOUT_S seconds (a year), the pause 1 to
// MAX_PAUSE_MS milliseconds; the waits count in 64-bit milliseconds.
struct CouplingSettings {
  static constexpr int MAX_TIMEOUT_S = 31536000;
  static constexpr int MAX_PAUSE_MS = 60000;
  std::string address = "127.0.0.1";
  int connect_timeout_s = 60;
  int retry_pause_ms = 100;
  int reply_timeout_s = 600;
  long long reply_timeout_ms() const { return 1000LL * reply_timeout_s; }
};
// Reads COUPLING.INI of the job folder (defaults when it is absent); a bad
// value stops the run.
CouplingSettings read_coupling_settings();

struct Coupling {
  int ICOMM = 1, ISCHEME = 1;
  int NIFACE = 0, NINTER = 0;
  std::vector<int> IFACE;  // one-based, the coordinator's order
  int NEIG = 0;
  std::vector<double> EIGVAL;  // one-based

  int NDOF = 0, NDOFT = 0;
  std::vector<int> EQNUM;  // copy of the equation numbers, one-based

  // Scheme 1: the dense global stiffness, NDOFT x NDOFT by columns.
  std::vector<double> SKDENSE;
  double& SK(int i, int j) { return SKDENSE[static_cast<size_t>(j - 1) * NDOFT + (i - 1)]; }
  // Scheme 2.
  Condensed cond;

  CouplingSettings settings;
  int sock = -1;                         // mode 1
  std::unique_ptr<net::ByteSink> bin;    // mode 3
  std::vector<unsigned char> sendbuf;    // the data of the last exchange
  bool log_started = false;              // fort.333 written to in this run
  bool active = false;                   // set-up done
};

Coupling& CPL();
// Closes the link and forgets everything (MAIN calls it at the start of a run).
void reset_coupling();

// Start-up of a coupled run, after the equation numbering: the
// communication mode, the link, the scheme and (scheme 2) the interface
// equations. The second form takes NDOF, NDOFT and EQNUM from the driver's
// geometry tables.
void COUPLESETUP(int NDOF, int NDOFT, const int* EQNUM);
void COUPLESETUP();

// Start of the stiffness assembly of an iteration: clears SKDENSE (scheme 1)
// or the arrays of the condensed scheme and renumbers FEXT (scheme 2).
void COUPLEBEGIN(double* FEXT);
// Clears the coupled stiffness (SKDENSE, or the matrices of the condensed
// scheme) without touching FEXT: the stiffness passes of the restart set-up.
void COUPLECLEAR();
// Adds one member matrix k (global axes, k[i][j]) on the nodal degrees of
// freedom dofs[0..5] (X1, Y1, R1, X2, Y2, R2 as 3 (node - 1) + d).
void COUPLEADD(const int dofs[6], const double k[6][6]);

struct CoupledArrays {
  double* FEXT;
  double* FINT;
  double* DISP;
  double* SUPREAC;
};
// The per-iteration exchange, in place of the sparse solve, with FEXT
// complete, FINT as the iteration start left it and DISP(NDOF+1..NDOFT)
// holding the prescribed displacements. On return DISP(1..NDOFT) holds the
// displacements in equation order, SUPREAC(NDOF+1..NDOFT) the reactions and
// FINT the loads of the prescribed displacements; the expansion to nodal
// order follows.
void COUPLEXCH(const CoupledArrays& a);
// The stage-end handshake, after the stage's result files (FEXT and FINT as
// the last iteration left them).
void COUPLESTAGE(const CoupledArrays& a);

// The dynamic exchange after stage 1 of a dynamic run not started from a
// seed file: EQMASS(1..NDOF) in kg goes out, the eigenvalues come back; the
// Rayleigh coefficients, periods and modal damping ratios (percent) are
// formed. XI2 and MODE2 are set to 0 when fewer than two eigenvalues come
// back. The caller writes the eigen results file with them.
struct CoupledDynamics {
  double XI1 = 0, XI2 = 0;
  int MODE1 = 1, MODE2 = 0;
  double RAYA1 = 0, RAYA0 = 0;
  std::vector<double> PERIOD, DAMPING;  // one-based, NEIG entries
};
void COUPLEDYN(const double* EQMASS, CoupledDynamics& d);

}  // namespace kx
