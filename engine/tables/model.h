// The engine's model tables: job parameters, auxiliary switches, structure,
// member types with their concrete and reinforcement layers, link chains and
// deep-member data. Filled once at start-up by the input readers, read by the
// section analysis, the driver and the report writers.
//
// Units: lengths mm, areas mm2, forces kN, stresses and moduli MPa, strains
// dimensionless (entered in milli-strain and divided by 1000 where the
// structure file says so), temperatures degrees C, densities kg/m3.
#pragma once
#include <string>

#include "tables/tables.h"

namespace kx {

constexpr int MAXNODE = 2000;
constexpr int MAXMEMB = 2000;
constexpr int MAXMTYPE = 50;
constexpr int MAXCLAY = 110;   // concrete layers per member type
constexpr int MAXSLAY = 30;    // reinforcement layers per member type
constexpr int MAXLCASE = 5;
constexpr int MAXMOUT = 1000;  // members in the detailed-output list
constexpr int MAXEQ = 6000;    // three degrees of freedom per node
constexpr int MAXLINK = 2000;  // link-chain list entries
constexpr int MAXCHAIN = 110;  // nodes in one link chain
constexpr int NMODELOPT = 25;

// MODELOPT word numbers.
enum ModelOptWord {
  OPT_COMP_BASE = 1,
  OPT_COMP_POSTPEAK = 2,
  OPT_COMP_SOFTENING = 3,
  OPT_TENSION_STIFF = 4,
  OPT_CONFINEMENT = 5,
  OPT_DILATATION = 6,
  OPT_TENSION_SPLIT = 7,
  OPT_CRACK_SHEAR = 8,
  OPT_STEEL_HYST = 9,
  OPT_PREV_HISTORY = 10,
  OPT_CRACK_WIDTH = 11,
  OPT_CONC_HYST = 12,
  OPT_CRACKING = 13,
  OPT_TENSION_SOFT = 14,
  OPT_SLIP = 15,
  OPT_GEOM_NONLIN = 16,
  OPT_BOND = 17,
  OPT_DOWEL = 18,
  OPT_BUCKLING = 19,
  OPT_CRACK_SPACING = 21,
  OPT_CREEP = 22,
  OPT_STRAIN_RATE = 23,
  OPT_DAMPING = 24,
};

// One row of the load-case table (one active load case slot).
struct LoadCaseRow {
  double LCINIT = 0, LCFINAL = 0, LCINC = 0;
  int LCTYPE = 0, LCREP = 0;
  double LCCINC = 0;
  double LFCUR = 0;  // current load factor, kept by the load-stage loop
};

// Concrete properties of a member type (MTCONC), in the table's order.
struct ConcreteProps {
  double fc = 0, ft = 0, Ec = 0, e0 = 0, MU = 0, Cc = 0, Kc = 0, Agg = 0, Dens = 0;
};

// Smeared transverse and out-of-plane reinforcement of a member type (MTREINF).
struct SmearedReinf {
  double Fyt = 0, Fyz = 0, Fut = 0, St = 0, Dbt = 0, Est = 0;
  double esht = 0;  // milli-strain
  double eut = 0;   // milli-strain
  double Esht = 0;  // derived hardening modulus
  double eyt = 0;   // derived Fyt/Est, milli-strain
  double Cs = 0;    // thermal expansion of steel
  double RhoLtot = 0;  // total longitudinal reinforcement ratio (derived)
  int noTrans = 0;     // 1 when no concrete layer of the type has transverse steel
};

// Section properties of the concrete layers of a member type (MTPROP).
struct SectionProps {
  double Ac = 0, Ic = 0, yc = 0, H = 0;
  double Mcr_bot = 0;  // cracking moment, tension at the bottom face (kN-mm)
  double Mcr_top = 0;  // cracking moment, tension at the top face (kN-mm)
  double Icr_top = 0, Icr_bot = 0;  // cracked transformed second moments (SECTPROP)
  double Atr = 0, Itr = 0;          // transformed section (concrete + n x bars)
};

// One concrete layer of a member type (LAYERTAB).
struct ConcLayer {
  double Dc = 0, Wc = 0, yL = 0;
  double RhoT = 0, RhoZ = 0, RhoL = 0;  // fractions
  // smeared longitudinal steel of the bars whose bond zone covers the layer
  double Fy = 0, Es = 0, Fu = 0, Esh = 0, esh = 0, LDb = 0;
  double bond = 0;   // sum of 4 x ratio / Db
  double tbond = 0;  // 4 RhoT / Dbt
  int nearest = 0;   // nearest covering rebar layer, 0 for none
  double Smx = 0, Smy = 0;
  int smeared = 0;  // layer holds smeared longitudinal steel of its own (no input sets it)
};

// One reinforcement layer of a member type (REBARTAB).
struct RebarLayer {
  double Ys = 0, As = 0, Db = 0, Fy = 0, Fu = 0, Es = 0;
  double esh = 0, eu = 0;  // milli-strain
  double Esh = 0;
  double Dep = 0;
  double LDb = 0;
  double nbars = 0;
  double bondArea = 0;
  int conc = 0;  // first concrete layer whose centroid lies at or below Ys
  double dowelK = 0, dowelF = 0;
};

struct Model {
  // --- job parameters (READJOB) ---
  std::string JOBTITLE = std::string(30, ' ');
  std::string JOBNAME = std::string(20, ' ');
  std::string JOBDATE = std::string(30, ' ');
  std::string STRNAME = std::string(20, ' ');
  std::string LSID = std::string(20, ' ');
  std::string SEEDNAME = std::string(20, ' ');
  int NSTAGE = 0, ISTAGE1 = 0, NLCASE = 0;
  Tab1<std::string, MAXLCASE> LCNAME;
  Tab1<LoadCaseRow, MAXLCASE> LCTAB;
  int IANMODE = 0;
  double CONVLIM = 0, AVGFAC = 0;
  int MAXITER = 0, ICONV = 0, IRESULT = 0, MODELFMT = 1;
  Tab1<int, NMODELOPT> MODELOPT;

  // --- auxiliary switches (READAUX) ---
  int IANTYPE = 0, ISHEAR = 0, IJOINT = 0, IAGGTYPE = 0;
  double TREF = 0;
  int TIMEINT = 0, MODE1 = 0, MODE2 = 0;
  double XI1 = 0, XI2 = 0;
  Tab1<double, 2> GACCFAC;
  double MASSFAC = 0, AUXFAC2 = 0;

  // --- structure counts (READSTRUCT) ---
  std::string STRTITLE = std::string(30, ' ');
  int NMEMB = 0, NMTYPE = 0, NNODE = 0, NSUPN = 0, NSUPR = 0, NMOUT = 0;
  int IMIXTYPE = 0, IDEEP = 0;

  // --- nodes ---
  Tab1<double, MAXNODE> NODEX, NODEY;
  Tab2<int, 3, MAXNODE> RESTR;  // (direction, node): 0 free, 1 fixed
  Tab1<int, MAXNODE> SUPNODE;

  // --- members ---
  Tab1<int, MAXEQ> INC1, INC2;
  Tab1<int, MAXMEMB> MEMTYPE, METYPE, MEMSP;
  Tab1<int, MAXMOUT> MOUTLIST;
  Tab1<double, MAXMEMB> MEMEC, MEMAREA0, MEMINER0, MEMAEFF, MEMIEFF;
  Tab1<int, MAXMEMB> DPBMCODE;
  Tab2<double, 4, MAXMEMB> DPBMDIM;

  // --- member types ---
  Tab1<ConcreteProps, MAXMTYPE> MTCONC;
  Tab1<int, MAXMTYPE> NCLAY, NSLAY, ELTYPE;
  Tab1<SmearedReinf, MAXMTYPE> MTREINF;
  Tab1<SectionProps, MAXMTYPE> MTPROP;
  // Crack spacings of the concrete specification line (Smx in the member
  // axis, Smy across it, mm): used unchanged for every layer of the type when
  // greater than 5 mm, otherwise derived per layer.
  Tab1<double, MAXMTYPE> MTSMX, MTSMY;
  Tab2<ConcLayer, MAXCLAY, MAXMTYPE> LAYERTAB;
  Tab2<RebarLayer, MAXSLAY, MAXMTYPE> REBARTAB;

  // --- link chains ---
  int NLINKM = 0, NLINKADJ = 0, NLINKN = 0;
  Tab1<int, MAXLINK> LINKMEM, LINKADJ, LINKEND, LINKNODES, LINKTAG;
};

// True for the analysis modes of a dynamic analysis (3 and 4).
inline bool dynamic_mode(int ianmode) { return ianmode == 3 || ianmode == 4; }

// The model of the current run. reset_model() gives every table its start
// value, so several runs in one process each begin from a defined state.
Model& MDL();
void reset_model();

}  // namespace kx
