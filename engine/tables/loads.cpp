/*
 * Keeps one shared set of load tables, reached through LDS().
 */
#include "tables/loads.h"

#include <memory>

#include "tables/tables.h"

namespace kx {

namespace {
TableSet<Loads>& holder() {
  // Constructed on first call.
  static TableSet<Loads> l;
  return l;
}
}  // namespace

Loads& LDS() { return *holder(); }

void reset_loads() { holder().renew(); }

}  // namespace kx
