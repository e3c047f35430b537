#!/usr/bin/env bash
# Runs the four example jobs with framecore built from a reference commit and
# with framecore built from the working tree, and compares their result files
# (.A5E, .A5R, .S5E, .L5E, .E5E) byte for byte, apart from the elapsed
# seconds on the run-time line of the .A5E files.
#
#   scripts/compare_results.sh <ref-commit> [build-dir]
#
# build-dir is the working tree's build folder (default: build); it must hold
# a built engine/framecore. The reference commit is built once into
# build-ref/<commit id> and kept there, so a second comparison against the
# same commit only reruns the jobs. Exit status 0 when every file agrees.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 1 ]; then
  echo "usage: $0 <ref-commit> [build-dir]" >&2
  exit 2
fi
ref="$(git -C "$root" rev-parse --verify "$1^{commit}")"
build="$(cd "${2:-$root/build}" && pwd)"
cur_exe="$build/engine/framecore"
[ -x "$cur_exe" ] || { echo "no framecore in $build" >&2; exit 2; }

# Reference engine: the commit's tree, exported and built once.
refdir="$root/build-ref/$ref"
ref_exe="$refdir/build/engine/framecore"
if [ ! -x "$ref_exe" ]; then
  mkdir -p "$root/build-ref"
  rm -rf "$refdir/src"
  mkdir -p "$refdir/src"
  git -C "$root" archive "$ref" | tar -x -C "$refdir/src"
  cmake -S "$refdir/src" -B "$refdir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$refdir/build" -j8 --target framecore >/dev/null
fi

# Runs every example with one engine into out/<example>.
run_all() {
  local exe="$1" out="$2"
  rm -rf "$out"
  for ex in "$root"/examples/*/; do
    local name run
    name="$(basename "$ex")"
    run="$out/$name"
    mkdir -p "$run"
    cp "$ex"/* "$run"/
    (cd "$run" && "$exe" </dev/null >console.txt 2>&1) || true
  done
}

work="${KX_COMPARE_KEEP:-$(mktemp -d)}"
[ -n "${KX_COMPARE_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
run_all "$ref_exe" "$work/ref"
run_all "$cur_exe" "$work/cur"

mask_runtime() { sed -E 's/(Analysis Run-Time +: )[ 0-9]{8} sec/\1######## sec/' "$1"; }

fail=0
count=0
masked=0
for ex in "$root"/examples/*/; do
  name="$(basename "$ex")"
  # The result files of either run (names compared as written).
  files="$( (cd "$work/ref/$name" && ls; cd "$work/cur/$name" && ls) |
           grep -iE '\.(A5E|A5R|S5E|L5E|E5E)$' | sort -u)"
  if [ -z "$files" ]; then
    echo "$name: no result files" >&2
    fail=1
    continue
  fi
  for f in $files; do
    count=$((count + 1))
    if [ ! -f "$work/ref/$name/$f" ]; then
      echo "$name/$f: only in the new run"; fail=1
    elif [ ! -f "$work/cur/$name/$f" ]; then
      echo "$name/$f: only in the reference run"; fail=1
    elif ! cmp -s "$work/ref/$name/$f" "$work/cur/$name/$f"; then
      # The ASCII results carry the elapsed seconds of the run on their
      # "Analysis Run-Time" line; that figure is a clock reading, not a
      # result, and is the only one masked.
      case "$f" in
        *.[Aa]5[Ee])
          if cmp -s <(mask_runtime "$work/ref/$name/$f") <(mask_runtime "$work/cur/$name/$f"); then
            masked=$((masked + 1))
          else
            echo "$name/$f: differs"; fail=1
          fi ;;
        *) echo "$name/$f: differs"; fail=1 ;;
      esac
    fi
  done
done
if [ $fail -eq 0 ]; then
  echo "all $count result files of the examples agree with $ref" \
       "($masked differ only in the run-time line)"
fi
exit $fail
