#!/usr/bin/env bash
# Builds the fuzz target (engine/fuzz: the shared text readers of common/fuzz
# and the engine's own readers of a job's input files) with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and runs it for
# a bounded time (seconds, default 30) on the examples' input files.
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, a
# broken reader promise, a slow input or a memory blow-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-30}"
out="$root/build-fuzz"
rm -rf "$out/corpus" "$out/seeds" "$out/obj"
mkdir -p "$out/corpus" "$out/seeds" "$out/obj"

# The engine without its main program and tests, the shared code below it,
# and the two halves of the target; each source compiled on its own, in
# parallel.
srcs=()
for d in runtime tables input section output driver; do
  for f in "$root"/engine/$d/*.cpp; do [[ $f == *_test.cpp ]] || srcs+=("$f"); done
done
for f in "$root"/common/*.cpp "$root"/platform/os/*.cpp "$root"/platform/mkl/*.cpp "$root"/platform/net/*.cpp; do
  [[ $f == *_test.cpp || $f == */common_test.cpp ]] || srcs+=("$f")
done
srcs+=("$root/common/fuzz/reader_fuzz.cpp" "$root/engine/fuzz/input_fuzz.cpp")
export KX_FUZZ_FLAGS="-std=c++17 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all \
  -I$root -I$root/engine -I$root/platform -I/usr/include/eigen3 -DKX_EXAMPLES_DIR=\"$root/examples\""
export KX_FUZZ_OBJ="$out/obj" KX_FUZZ_ROOT="$root"
printf '%s\n' "${srcs[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'o="$KX_FUZZ_OBJ/$(echo "${1#$KX_FUZZ_ROOT/}" | tr / _).o"; clang++ $KX_FUZZ_FLAGS -c "$1" -o "$o"' _ {}
clang++ -fsanitize=fuzzer,address,undefined "$out"/obj/*.o -pthread -ldl -o "$out/input_fuzz"

# Seeds: each example file, its first byte naming the kind of file it is
# (0 job, 1 structure, 2 auxiliary, 3 load file); the ground-acceleration
# record goes to the shared readers only. The engine adds a seed file.
for f in "$root"/examples/*/*; do
  case "$f" in
    *.JOB) k='\000' ;; *.S5R) k='\001' ;; *.AUX) k='\002' ;; *.L5R) k='\003' ;; *) k='' ;;
  esac
  { printf "$k"; cat "$f"; } > "$out/seeds/$(basename "$(dirname "$f")")-$(basename "$f")"
done
# Two runs side by side, each for the whole time: the shared readers alone
# (fast, many inputs a second), and the job's readers.
cd "$out"
mkdir -p corpus/shared corpus/engine
KX_FUZZ_PART=shared ./input_fuzz -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix=shared- corpus/shared seeds > shared.log 2>&1 &
shared=$!
status=0
KX_FUZZ_PART=engine KX_FUZZ_SEEDS="$out/seeds" ./input_fuzz -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix=engine- corpus/engine seeds > engine.log 2>&1 || status=1
wait "$shared" || status=1
for part in shared engine; do
  echo "--- fuzz: $part readers"
  tail -n 12 "$part.log"
done
[ "$status" -eq 0 ] || { echo "fuzz: a finding; the logs are in $out"; exit 1; }
