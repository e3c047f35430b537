#!/usr/bin/env bash
# Installs what is needed, builds the seven programs (not the tests) and runs
# the engine on the bundled cantilever example, in build/run-cantilever.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
programs=(framecore Pelix stagehist stageprobe-ecl stageprobe-phi stageprobe-x stageprobe-y)
cmake --build "$root/build" -j"$(nproc)" --target "${programs[@]}"
run="$root/build/run-cantilever"
rm -rf "$run" && mkdir -p "$run" && cp "$root"/examples/cantilever/* "$run"/
cd "$run"
set +e
"$root/build/engine/framecore" </dev/null >"$run/framecore.log"
status=$?
set -e
grep -v "Press Enter" "$run/framecore.log" | grep -v "^ *$" | tail -n 1
cat <<MSG

framecore exit status: $status (console output in $run/framecore.log)
The programs:  $root/build/engine/framecore
               $root/build/viewer/app/Pelix
               $root/build/tools/stagehist, stageprobe-ecl, stageprobe-phi, stageprobe-x, stageprobe-y
Results:       $run
Open them in Pelix (then File > Open, KOLVEX.JOB):
  cd $run && $root/build/viewer/app/Pelix
MSG
exit $status
