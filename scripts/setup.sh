#!/usr/bin/env bash
# Installs what is needed, builds every deliverable and runs the engine on
# the bundled cantilever example (in build/run-cantilever).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$(nproc)"
run="$root/build/run-cantilever"
rm -rf "$run" && mkdir -p "$run" && cp "$root"/examples/cantilever/* "$run"/
cd "$run"
set +e
"$root/build/engine/framecore" </dev/null
status=$?
set -e
echo "framecore exit status: $status (results in $run)"
