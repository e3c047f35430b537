/*
 * Both functions build the name with the same stage_file call on a blank-padded base; STAGEFNAME
 * then pads the result to 15 characters.
 */
#include "output/stagefname.h"

#include "common/resultnames.h"
#include "common/textfile.h"

namespace kx {

void STAGEFNAME(std::string& name, const std::string& base, int number, const std::string& ext) {
  name = pad(stage_file(pad(base, 20), number, ext.substr(0, 4)), 15);
}

std::string stage_file_name(const std::string& base, int number, const std::string& ext) {
  return stage_file(pad(base, 20), number, ext.substr(0, 4));
}

}  // namespace kx
