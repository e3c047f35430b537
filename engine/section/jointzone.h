// Joint zones: the members that lie inside a disturbed region -- near a joint
// where members of different directions meet, next to a loaded or displaced
// node, or next to a support -- get the shear-protection flag MEMSP = 1. The
// member section update then takes a quarter instead of a half of the
// difference of their end shear forces as the member's shear force.
#pragma once

#include "tables/model.h"
#include "tables/tables.h"

namespace kx {

// Sets MEMSP(m) = 1 for the joint-zone members (never resets a flag to 0).
// Reads the structure (nodes, members, member depths, RESTR), the member
// geometry (MEMLEN, MEMCOS, MEMSIN) and the load tables of the active cases;
// LCGRAV is the per-case gravity part of the nodal loads. Runs once at
// start-up, after the load files, when the joint switch IJOINT is 1.
void JOINTZONE(const Tab2<double, MAXEQ, MAXLCASE>& LCGRAV);

}  // namespace kx
