// The deep-member file "Kolvex.DPBM": one line of extra data per deep member
// (a member whose type has element type 8) for the deep-member shear model.
#pragma once

#include "tables/model.h"
#include "tables/tables.h"

namespace kx {

// Reads the deep-member file into DPBMCODE and DPBMDIM and clears the
// shear-protection flag MEMSP of every deep member. Layout: six heading
// records; one free-format line per deep member in increasing member order
// (member number, code, four reals; a slash leaves the rest at 0); a line
// whose first value is 0. ELTYPE is the element type of each member type.
// A missing file, a missing, out-of-order or surplus line stops the run with
// its "*ERROR*  *KOLVEX.DPBM ..." pair of lines; a value that cannot be read,
// or the end of the file before the final line, with the reading error
// "I/O ERROR: BAD VALUE IN KOLVEX.DPBM: <token>" or "I/O ERROR: END OF FILE
// READING KOLVEX.DPBM" and its "(LINE:" context.
void READDPBM(const Tab1<int, MAXMTYPE>& ELTYPE);

}  // namespace kx
