#!/usr/bin/env bash
# Builds the fuzz target of the shared text readers (common/fuzz) with
# clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# it for a bounded time (seconds, default 30) on the examples' input files.
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, a
# broken reader promise, a slow input or a memory blow-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-30}"
out="$root/build-fuzz"
rm -rf "$out/corpus" "$out/seeds"
mkdir -p "$out/corpus" "$out/seeds"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$root/common/fuzz/reader_fuzz.cpp" \
  "$root/common/freefmt.cpp" "$root/common/fixedcol.cpp" "$root/common/textfile.cpp" \
  -o "$out/reader_fuzz"
for f in "$root"/examples/*/*; do
  cp "$f" "$out/seeds/$(basename "$(dirname "$f")")-$(basename "$f")"
done
cd "$out"
./reader_fuzz -max_total_time="$secs" -timeout=5 -rss_limit_mb=1024 -max_len=65536 \
  -print_final_stats=1 corpus seeds
