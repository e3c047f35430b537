#!/usr/bin/env bash
# Builds the viewer under ThreadSanitizer in build-tsan and runs the tests of
# its threaded paths (the history plots' workers against the stage changes
# of the main view). Not part of CI: the instrumented GUI runs take minutes.
# Any report of ours fails the run (the suppressions cover only the system's
# uninstrumented GTK, GLib and Mesa threads).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tsan"
flags="-fsanitize=thread -g"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_VIEWER_DATA_SANITIZE=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
cmake --build "$build" -j"${KX_JOBS:-8}" --target framecore Pelix kx_plots_test kx_plots_guitest kx_stage_guitest
cd "$build"
export KX_THREADS="${KX_THREADS:-2}"
export TSAN_OPTIONS="suppressions=$root/viewer/tsan.supp report_signal_unsafe=0 report_mutex_bugs=0"
ctest --output-on-failure -j"${KX_TEST_JOBS:-4}" --timeout 1200 -R 'PlotsOnPushover|HistoryPlots|DetailView|PelixPlots\.|StagePaths'
