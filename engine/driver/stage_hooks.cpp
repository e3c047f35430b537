// Placeholders of the stage work that is not built yet: each does nothing,
// so a run walks its load stages with their factors, boxes and loads and
// ends with the summary. Replace a body where it stands when its work lands.
#include "driver/stage_hooks.h"

namespace kx {

// STAGE_LAYER_TEMPERATURES, STAGE_START_SECTIONS: engine/driver/stagestart.cpp.
// STAGE_SECTION_PROPERTIES: engine/driver/memupdate.cpp.
// DYNAMIC_STAGE_START: engine/driver/dynamic.cpp.
// CLEAR_STAGE_SHEAR_TABLES: engine/driver/solution.cpp.
// ITERATE_STAGE: engine/driver/iterate.cpp.

// COMMIT_DEEP_MEMBERS: engine/section/deepbeam.cpp.
// EIGEN_AFTER_FIRST_STAGE: engine/driver/dynamic.cpp.
// STAGE_ENVELOPES: engine/driver/envelopes.cpp.
// STAGE_FAILURE_REPORTS: engine/driver/failreport.cpp.
// WRITE_ASCII_RESULTS: engine/output/writea5e.cpp.
// WRITE_BINARY_RESULTS: engine/output/resultbin.cpp.
// COUPLED_STAGE_END: engine/driver/coupled_stage.cpp.

// RELEASE_WORK_ARRAYS: engine/driver/solution.cpp.

}  // namespace kx
