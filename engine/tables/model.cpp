#include "tables/model.h"

#include <memory>

#include "tables/tables.h"

namespace kx {

namespace {
std::unique_ptr<Model>& holder() {
  static std::unique_ptr<Model> m = std::make_unique<Model>();
  return m;
}
}  // namespace

Model& MDL() { return *holder(); }

void reset_model() { renew(holder()); }

}  // namespace kx
