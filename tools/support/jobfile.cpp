/*
 * Picks fields out of the job file by record and column, filling a local copy first so that a
 * failed read leaves the caller's fields untouched.
 */
#include "support/jobfile.h"

#include <vector>

#include "common/fixedcol.h"
#include "common/textfile.h"

namespace kx::tools {

std::string read_job_fields(const std::string& path, int min_records, JobFields& out) {
  std::vector<std::string> lines;
  if (!read_lines(path, lines)) return "*ERROR* File not found: KOLVEX.JOB";
  // The fixed indexes below need min_records to be at least 19. A file of 12 records is reported
  // as ending at record 13.
  if (static_cast<int>(lines.size()) < min_records)
    return "*ERROR* End of file in KOLVEX.JOB at record " + std::to_string(lines.size() + 1);
  JobFields f;
  f.structure_name = field_text(lines[13], 42, 61);
  if (field_int(lines[18], 42, 48, f.first_stage) != FieldStatus::ok)
    return "*ERROR* Read error in KOLVEX.JOB at record 19";
  if (min_records >= 20) {
    f.series_field = field_text(lines[19], 42, 61);
    f.series_shown = field_text(lines[19], 42, 49);
  }
  out = f;
  return {};
}

}  // namespace kx::tools
