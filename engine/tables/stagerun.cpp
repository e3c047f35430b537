#include "tables/stagerun.h"

#include <memory>

#include "tables/tables.h"

namespace kx {

namespace {
std::unique_ptr<StageRun>& holder() {
  static std::unique_ptr<StageRun> s = std::make_unique<StageRun>();
  return s;
}
}  // namespace

StageRun& STG() { return *holder(); }

void reset_stage_run() { renew(holder()); }

}  // namespace kx
