/*
 * Holds the load-stage loop's shared state; renewing it restores defaults such as NEXTB = 1.
 */
#include "tables/stagerun.h"

#include <memory>

#include "tables/tables.h"

namespace kx {

namespace {
TableSet<StageRun>& holder() {
  static TableSet<StageRun> s;
  return s;
}
}  // namespace

StageRun& STG() { return *holder(); }

void reset_stage_run() { holder().renew(); }

}  // namespace kx
