// The status panes' inputs taken from a document's mesh.
#pragma once
#include "status_panes.h"

class CMirvakDoc;

// False when the document has no mesh. factor is the mesh's status-bar
// width factor.
bool StatusInputsFromDocument(const CMirvakDoc& doc, pelix::StatusInputs& in, float& factor);
