#include "input/structure.h"

#include "driver/runtime.h"
#include "input/jobfile.h"
#include "input/model.h"

namespace kx {

int READSTRUCT() {
  Model& M = MDL();
  if (job_file(FNAME(M.STRNAME, ".S5R")).empty()) input_missing("STRUCTURE FILE IS MISSING.");
  return 0;
}

}  // namespace kx
