#include "tables/loads.h"

#include <memory>

#include "tables/tables.h"

namespace kx {

namespace {
std::unique_ptr<Loads>& holder() {
  static std::unique_ptr<Loads> l = std::make_unique<Loads>();
  return l;
}
}  // namespace

Loads& LDS() { return *holder(); }

void reset_loads() { renew(holder()); }

}  // namespace kx
