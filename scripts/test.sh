#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$(nproc)"
cd "$root/build"
# Every engine run in the suite would otherwise start a thread per core while
# ctest runs a test per core; the results do not depend on the count, and the
# test of the thread counts sets its own.
export KX_THREADS="${KX_THREADS:-2}"
# A few GUI and thread-pool tests wait on real time; on a loaded machine a
# failing test gets one more run before it counts.
ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2
