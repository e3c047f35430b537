// End-of-stage commit of the section state: the trial history that the last
// section analysis of every member left becomes the committed history the
// next stage starts from.
#pragma once

namespace kx {

// Commits every concrete layer and bar layer of every member. With the
// Previous Load History option 0 only the fracture flags are committed (a
// fractured bar stays fractured); the material history is not kept.
void COMMIT_SECTION_STATE();

}  // namespace kx
