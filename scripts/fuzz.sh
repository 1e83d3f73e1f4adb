#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into ./build-fuzz and runs one (or all) for a given
# time, starting from the seed corpus in fuzz/corpus/<name>/ (the target without "fuzz_").
#   scripts/fuzz.sh TARGET|all SECONDS     e.g. scripts/fuzz.sh fuzz_stage_info 600
# Inputs found along the way go to build-fuzz/corpus/<target>/ (not into the repository); a
# crash leaves its input in build-fuzz/crashes/ and fails the run. Replay one with
#   build-fuzz/<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(fuzz_stage_info fuzz_script fuzz_stored_values fuzz_transfer_code)
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS   (targets: ${targets[*]})" >&2
  exit 2
fi
if [ "$1" = all ]; then
  run=("${targets[@]}")
elif [[ " ${targets[*]} " == *" $1 "* ]]; then
  run=("$1")
else
  echo "fuzz.sh: no target $1 (targets: ${targets[*]})" >&2
  exit 2
fi
seconds=$2
jobs=${TANGRELLE_JOBS:-$(nproc)}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTANGRELLE_BUILD_FUZZ=ON -DTANGRELLE_BUILD_TESTS=OFF -DTANGRELLE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${run[@]}"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz/crashes
for t in "${run[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  log=build-fuzz/$t.log
  echo "== $t for ${seconds} s (log: $log)"
  if ! "build-fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$t-" \
      "build-fuzz/corpus/$t" "fuzz/corpus/${t#fuzz_}" >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    echo "fuzz.sh: $t found a fault; its input is in build-fuzz/crashes/" >&2
    exit 1
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
done
