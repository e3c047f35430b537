/*
 * Keeps one process-wide Model in a function-local static, constructed when first asked for.
 */
#include "tables/model.h"

#include <memory>

#include "tables/tables.h"

namespace kx {

namespace {
TableSet<Model>& holder() {
  static TableSet<Model> m;
  return m;
}
}  // namespace

Model& MDL() { return *holder(); }

void reset_model() { holder().renew(); }

}  // namespace kx
