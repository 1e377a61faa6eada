#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while, several at once.
#
#   fuzz/run.sh [seconds] [target...]           fuzz from the committed corpus (default 30 s)
#   fuzz/run.sh --corpus [seconds] [target...]  make fuzz/corpus/<target> anew (default 120 s)
#
# Every target starts from its corpus in fuzz/corpus/<target> (kept in the repository:
# the valid files the target writes as its seeds, and what a fuzzing run found besides,
# merged to a small set). What a run finds besides grows in $BUILD/corpus/<target> and is
# kept between runs. An input that crashes, hangs, leaks or trips a sanitizer or a check
# of the target is saved in $BUILD/findings/ and the script exits with 1 after all
# targets ran. --corpus writes the seeds, fuzzes from them and merges seeds, findings of
# earlier runs and the old corpus into the new one, seeds first.
#
# Environment: WORTLUX_FUZZ_BUILD (build directory, default build-fuzz in the repository),
# WORTLUX_FUZZ_JOBS (targets at once, default the number of processors),
# UBSAN_OPTIONS / ASAN_OPTIONS as usual.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${WORTLUX_FUZZ_BUILD:-$repo/build-fuzz}"
mode=fuzz
if [[ "${1:-}" == "--corpus" ]]; then
  mode=corpus
  shift
fi
default_seconds=30
[[ $mode == corpus ]] && default_seconds=120
seconds="${1:-$default_seconds}"
shift || true
all_targets=(store box kartfix chunk layout keydecoder profile cap helpfile import sample driver
             blockfile)
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=("${all_targets[@]}")
jobs="${WORTLUX_FUZZ_JOBS:-$(nproc)}"

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DWORTLUX_FUZZ=ON -DWORTLUX_TESTS=OFF \
  -DWORTLUX_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
findings="$build/findings"
mkdir -p "$findings"

fuzz_from() {
  local target=$1
  shift
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$@" >"$findings/$target.log" 2>&1
}

# Fuzzes one target from its committed corpus; the result is in $findings/$target.log.
fuzz_target() {
  local target=$1
  local committed="$repo/fuzz/corpus/$target"
  local grown="$build/corpus/$target"
  mkdir -p "$grown"
  [[ -d "$committed" ]] || { echo "no corpus in $committed" >"$findings/$target.log"; return 1; }
  fuzz_from "$target" "$grown" "$committed"
}

# Makes the committed corpus of one target anew.
make_corpus() {
  local target=$1
  local binary="$build/fuzz/${target}_fuzz"
  local committed="$repo/fuzz/corpus/$target"
  local grown="$build/corpus/$target"
  local fresh="$build/corpus-new/$target"
  rm -rf "$fresh"
  mkdir -p "$grown" "$fresh" "$committed"
  WORTLUX_FUZZ_SEEDS="$fresh" "$binary" >/dev/null || return 1
  fuzz_from "$target" "$grown" "$fresh" "$committed" || return 1
  "$binary" -merge=1 "$fresh" "$grown" "$committed" >>"$findings/$target.log" 2>&1 || return 1
  rm -rf "$committed"
  mv "$fresh" "$committed"
}

run_one() {
  local target=$1 step=fuzz_target
  [[ $mode == corpus ]] && step=make_corpus
  if "$step" "$target"; then echo 0; else echo 1; fi >"$findings/$target.status"
}

rm -f "$findings"/*.status
running=0
for target in "${targets[@]}"; do
  if [[ $running -ge $jobs ]]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
wait

failed=()
for target in "${targets[@]}"; do
  log="$findings/$target.log"
  runs=$(grep -a '^stat::number_of_executed_units' "$log" | tail -n 1 | awk '{print $2}')
  if [[ "$(cat "$findings/$target.status" 2>/dev/null)" == 0 ]]; then
    files=$(find "$repo/fuzz/corpus/$target" -type f | wc -l)
    echo "== $target: ${runs:-0} executions in ${seconds}s, no finding (corpus: $files files)"
  else
    echo "== $target: ${runs:-0} executions in ${seconds}s, FINDING (log: $log)"
    grep -aE 'ERROR|finding|runtime error|Test unit written|no corpus' "$log" | head -n 5 || true
    failed+=("$target")
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "findings in: ${failed[*]}"
  exit 1
fi
echo "no findings"
