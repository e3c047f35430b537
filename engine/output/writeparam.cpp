/*
 * Turns the job's numeric option codes into the readable "label : name" lines of the
 * analysis-parameters block. One table holds the label and code names of each option and also
 * fixes the order of the printed lines. The writer walks that table, looks up each option's code,
 * and appends a line only when the lookup gives a non-empty name. An empty string is therefore the
 * signal, for options and convergence criterion alike, that a line is left out. Nothing is
 * reported for an unknown code; its line is simply absent.
 */
#include "output/writeparam.h"

#include <vector>

namespace kx {

namespace {

// One code and its text. The code is stored rather than implied by position because a list may
// have gaps: post-peak goes from 9 to 11, so code 10 finds nothing there.
struct Named {
  int code;
  // Must not be null, since model_name builds a std::string from it.
  const char* name;
};

// One printable option. Its place in the table decides where its line appears, and that order does
// not follow the word numbers.
struct OptionLine {
  // Serves both as the index into MODELOPT and as the key model_name searches for.
  int word;
  const char* label;  // 25 characters: the option's name to 23, ": "
  // Names may repeat within a list: strain rate codes 2, 3 and 5 all print the same text, so the
  // output does not always tell which code was set.
  std::vector<Named> names;
};

// The option lines in the order of the block.
const std::vector<OptionLine>& option_lines() {
  // Built once, on the first call, and kept until the program ends, so callers may hold the
  // returned reference and its label pointers.
  static const std::vector<OptionLine> t = {
      {OPT_COMP_BASE, "Compression Base Curve : ",
       {{0, "Linear"}, {1, "Hognestad (Parabola)"}, {2, "Popovics (NSC)"}, {3, "Popovics (HSC)"},
        {4, "Hoshikuma et al"}, {5, "Smith-Young"}, {6, "Lee et al 2011 (FRC)"},
        {7, "Attard & Setunge 1996"}, {8, "Samani & Attard 2012"}, {9, "Elastic-Plastic"}}},
      {OPT_COMP_POSTPEAK, "Compression Post-Peak  : ",
       {{0, "Base Curve"}, {1, "Modified Park-Kent"}, {2, "Montoya 2003"}, {3, "Popovics / Mander"},
        {4, "Hoshikuma et al"}, {5, "Saenz / Spacone"}, {6, "Lee et al 2011 (FRC)"},
        {7, "Attard & Setunge 1996"}, {8, "Samani & Attard 2012"}, {9, "Elastic-Plastic"},
        {11, "Masonry - Park-Kent"}, {12, "Masonry - Facconi 2012"}}},
      {OPT_COMP_SOFTENING, "Compression Softening  : ",
       {{0, "Not Considered"}, {1, "Drasken 1992-A"}, {2, "Drasken 1992-B"}, {3, "Drasken-Collins 1982"},
        {4, "Drasken-Collins 1986"}, {5, "Drasken 1992-C"}, {6, "Mehlhorn Et Al"}, {7, "Maekawa Et Al"},
        {8, "Noguchi Et Al"}, {9, "Masonry (Laurenco)"}}},
      {OPT_TENSION_STIFF, "Tension Stiffening     : ",
       {{0, "Not Considered"}, {1, "Modified Bentz 2003"}, {2, "Drasken 1982"},
        {3, "Collins-Mitchell 1987"}, {4, "Bentz 1999"}, {5, "Izumo-Maekawa 1992"},
        {6, "Tension Chord Model"}, {7, "Lee 2010 (w/ Post-Yield)"}, {8, "Fields-Bischoff 2004"},
        {9, "Kharal-Sheikh (Steel)"}, {10, "Kharal-Sheikh (GFRP-A)"}, {11, "Kharal-Sheikh (GFRP-V)"},
        {12, "Kharal-Sheikh (GFRP-C)"}}},
      {OPT_TENSION_SOFT, "Tension Softening      : ",
       {{0, "Not Considered"}, {1, "Linear"}, {2, "Bilinear"}, {3, "Nonlinear (Yamamoto)"},
        {4, "Nonlinear (Hordijk)"}, {5, "Exponential"}, {6, "Custom (Strain Based)"},
        {7, "Custom (Crack Based)"}, {8, "FRC (fib MC 2010)"}}},
      {OPT_TENSION_SPLIT, "Tension Splitting      : ", {}},  // see model_name
      {OPT_CONFINEMENT, "Confinement Strength   : ",
       {{0, "Not Considered"}, {1, "Kupfer / Richart"}, {2, "Montoya / Ottosen "}, {3, "Selby "},
        {4, "Cui & Sheikh 2010"}}},
      {OPT_DILATATION, "Concrete Dilatation    : ",
       {{0, "Fixed Poisson Ratio"}, {1, "Variable - Isotropic"}, {2, "Variable - Orthotropic"},
        {3, "Montoya - Isotropic"}, {4, "Montoya - Orthotropic"}, {5, "Montoya w/ Limit - Iso"},
        {6, "Montoya w/ Limit - Ortho"}}},
      {OPT_CRACKING, "Cracking Criterion     : ",
       {{0, "Constant"}, {1, "Mohr-Coulomb (Stress)"}, {2, "Mohr-Coulomb (Strain)"}, {3, "CEB-FIP Model"},
        {4, "Gupta Model"}, {5, "M-C (w/ Strain History)"}, {6, "M-C (Current Stress)"}}},
      {OPT_CRACK_SHEAR, "Crack Shear Check      : ",
       {{0, "Not Considered"}, {1, "Drasken-Collins 1986"}, {2, "Gupta 1998"}}},
      {OPT_CRACK_WIDTH, "Crack Width Check      : ",
       {{0, "Not Considered"}, {1, "Crack Limit (Agg/5)"}, {2, "Crack Limit (Agg/10)"},
        {3, "Crack Limit (10 mm)"}, {4, "Crack Limit (5 mm)"}, {5, "Crack Limit (2 mm)"},
        {6, "Crack Limit (1 mm)"}}},
      {OPT_BOND, "Concrete Bond          : ",
       {{0, "Perfect Bond"}, {1, "Eligehausen Model"}, {2, "Gan-Drasken Model"}, {3, "Harjli Model"},
        {4, "Fujii Model"}, {5, "Eligehausen (w/o Damage)"}, {6, "Gan (w/o Damage)"}}},
      {OPT_CREEP, "Concrete Creep / Relax : ",
       {{0, "Not Considered"}, {1, "Not Considered"}, {2, "Considered (Aux Input)"}}},
      {OPT_CONC_HYST, "Concrete Hysteresis    : ",
       {{0, "Linear - No Offsets"}, {1, "Linear w/ Offsets"}, {2, "Nonlinear w/ Offsets"},
        {3, "NL w/ Decay (Palermo)"}}},
      {OPT_STEEL_HYST, "Steel Hysteresis       : ",
       {{0, "Linear"}, {1, "Seckin (w/ Bauschinger)"}, {2, "Elastic-Hardening (NL)"},
        {3, "Elastic-Hardening (3L)"}, {4, "Elastic-Plastic (2L)"}, {5, "Seckin (w/ Local Accum)"},
        {6, "Giuffre-Megegotto-Pinto"}, {7, "Akkaya (Modified Pinto)"}, {8, "Akkaya (Modified Seckin)"}}},
      {OPT_DOWEL, "Rebar Dowel Action     : ",
       {{0, "Not Considered"}, {1, "Tassios (Crack Slip)"}, {2, "Tassios (Strength)"}}},
      {OPT_BUCKLING, "Rebar Buckling         : ",
       {{0, "Not Considered"}, {1, "Refined D-M (Akkaya)"}, {2, "Dhakal-Maekawa (2002)"}, {3, "Asatsu Model"}}},
      {OPT_PREV_HISTORY, "Previous Load History  : ", {{0, "Not Considered"}, {1, "Considered"}}},
      {OPT_SLIP, "Slip Distortion        : ",
       {{0, "Not Considered"}, {1, "Drasken-Lai"}, {2, "Walraven"}, {3, "Maekawa"}, {4, "Ferche (Cyclic)"},
        {5, "Lee (FRC Cyclic)"}, {6, "Hybrid-I Model"}, {7, "Hybrid-II Model"}, {8, "Hybrid-III Model"},
        {9, "Rotation Lag (5 deg)"}, {10, "Rotation Lag (10 deg)"}, {11, "Rotation Lag (15 deg)"},
        {12, "Masonry I"}}},
      {OPT_STRAIN_RATE, "Strain Rate Effects    : ",
       {{0, "Not Considered"}, {1, "fib2010 - MalvarCrawford"}, {2, "fib2010 - CEB (1988)"},
        {3, "fib2010 - CEB (1988)"}, {4, "fib2010 - MalvarCrawford"}, {5, "fib2010 - CEB (1988)"},
        {6, "fib1990 - n/c"}, {7, "fib1990 - MalvarCrawford"}, {8, "fib1990 - CEB (1988)"}}},
      {OPT_DAMPING, "Structural Damping     : ",
       {{0, "Not Considered"}, {1, "Rayleigh Damping"}, {2, "Alternative Damping"}}},
      {OPT_GEOM_NONLIN, "Geometric Nonlinearity : ", {{0, "Not Considered"}, {1, "Considered"}}},
      {OPT_CRACK_SPACING, "Crack Spacing          : ",
       {{0, "User Input Values"}, {1, "CEB-FIP 1978 - Deformed"}, {2, "CEB-FIP 1978 - Plain;P/S"},
        {3, "Eurocode 1991- Deformed"}, {4, "Eurocode 1991- Plain;P/S"}, {5, "Eurocode 2003- Deformed"},
        {6, "Eurocode 2003- Plain;P/S"}, {7, "Beyer et al  - Deformed"}, {8, "Kharal/Skeikh - GFRP-A"},
        {9, "Kharal/Skeikh - GFRP-V"}, {10, "Kharal/Skeikh - GFRP-C"}, {11, "CEB-FIB Variable (Sato)"},
        {12, "FE Deformation Based"}, {13, "CEB-FIP 1978 - No Blend"}}},
  };
  return t;
}

}  // namespace

// Codes 1 to 5 have names; others, such as 0 or 6, give an empty string, which makes WRITEPARAM
// drop the criterion line.
std::string criterion_name(int code) {
  switch (code) {
    case 1: return "Unbalanced Forces - Wgtd";
    case 2: return "Displacements - Weighted";
    case 3: return "Displacements - Maximum";
    case 4: return "Reactions - Weighted";
    case 5: return "Reactions - Maximum";
    default: return std::string();
  }
}

// Gives an empty string both for a word without a row and for a code its row does not list.
std::string model_name(int word, int code) {
  // This has to come before the search, because the row for this word has an empty name list and
  // the loop would find nothing. Codes 0, 1 and -2 give "Not Considered", 2 gives the model, and
  // -1 and 3 give an empty string.
  if (word == OPT_TENSION_SPLIT) {
    // 2 names the model; every lower code except -1 means no splitting.
    if (code == 2) return "DeRoo 1995";
    if (code < 2 && code != -1) return "Not Considered";
    return std::string();
  }
  // A plain scan by word and then by code, so neither rows nor names need to be sorted.
  for (const OptionLine& l : option_lines()) {
    if (l.word != word) continue;
    for (const Named& n : l.names)
      if (n.code == code) return n.name;
  }
  return std::string();
}

// The three blank lines, title, underline and closing blank line are written whatever the codes
// are; only the lines after them depend on the input.
void WRITEPARAM(TextBuf& out, int ICONV, const Tab1<int, NMODELOPT>& MODELOPT) {
  out.empty(3);
  out.X(30).A("ANALYSIS PARAMETERS").end();
  // 19 is the length of "ANALYSIS PARAMETERS", so the underline matches the title; change both
  // together.
  out.X(30).A(std::string(19, '*')).end();
  out.empty();
  std::string c = criterion_name(ICONV);
  // The criterion comes in as its own argument and so has no table row. Its label is 25 characters
  // like those in the table, which puts every name at the same column: 15 blanks plus 25
  // characters.
  if (!c.empty()) out.X(15).A("Convergence Criteria   : ").A(c).end();
  for (const OptionLine& l : option_lines()) {
    // The lookup goes through model_name rather than l.names so that the tension splitting rule
    // applies here too.
    std::string n = model_name(l.word, MODELOPT(l.word));
    // A skipped option leaves no blank line; the following ones move up. Names are written as
    // stored, including the trailing blank in "Selby ".
    if (!n.empty()) out.X(15).A(l.label).A(n).end();
  }
}

}  // namespace kx
