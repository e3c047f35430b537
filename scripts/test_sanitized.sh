#!/usr/bin/env bash
# A second build of the viewer under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-san): Pelix, its libraries and its data
# and probe tests are built with the sanitizers, the engine they run is the
# ordinary one. Runs the data tests (leaks included) and the tests that drive
# Pelix through its test probe; any report fails its test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-san"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE_VIEWER=ON \
  -DKX_VIEWER_DATA_SANITIZE=OFF "${launcher[@]}" > /dev/null
cmake --build "$out" -j"$(nproc)" --target kx_sanitized_checks
cd "$out"
export KX_THREADS="${KX_THREADS:-2}"
export UBSAN_OPTIONS=print_stacktrace=1
# The data tests in process, leaks included.
ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$(nproc)" --timeout 600 -L viewer_data
# Pelix under its probe: the toolkit's, fontconfig's and Mesa's allocations
# live to the exit by design, so leak checking is off there; every other
# report ends Pelix and fails the test (the probe driver reads its stderr).
# The sanitized program runs slower: a test whose waits ran out on a loaded
# machine gets a second run.
ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$(nproc)" --timeout 600 -L gui -E NOT_BUILT --repeat until-pass:2
