// The structure file (".S5R").
#pragma once

namespace kx {

// Reads the structure file named by STRNAME into the model tables and
// returns the deep-member flag (1 when a member type of element type 8 is
// used).
int READSTRUCT();

}  // namespace kx
