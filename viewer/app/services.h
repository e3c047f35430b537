// The application's side of the data layer's services: message boxes, the
// load status window, the active document and the loader's pause.
#pragma once

void InstallDataServices();
void RemoveDataServices();
// The loader's pause at the end of a load: the requested milliseconds, or
// less when the test probe runs with PELIX_LOAD_PAUSE_MS.
int LoadPauseMs(int requested);
