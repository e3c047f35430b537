// The structure file (".S5R") and the link-element lists and
// chains built from it.
#pragma once

namespace kx {

// Reads the structure file named by STRNAME into the model tables,
// derives the section and layer properties, builds the link lists and
// chains, and returns the deep-member flag IDEEP (1 when a member type of
// element type 8 is used; set here, never cleared: MAIN starts it at 0).
//
// Every number that becomes an index or a count is checked against its count
// and the capacity before it is stored; a
// violation is an input error in the engine's form with its "(LINE:" context.
// A restraint flag other than 0 or 1 is an input error too.
int READSTRUCT();

// Link lists, built by READSTRUCT: LINKMEM, LINKADJ,
// LINKEND, then the chains through LINKCHAIN.
void BUILDLINKS();

// Appends the chain of link-element nodes that starts at node S to LINKNODES,
// tagged with the ordinary member W.
void LINKCHAIN(int S, int W);

}  // namespace kx
