#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while.
#
#   fuzz/run.sh [seconds] [target...]      (default 30 seconds, every target)
#
# Seeds come from the targets themselves; the corpus grows in $BUILD/corpus/<target>
# and is kept between runs. An input that crashes, hangs or trips a sanitizer is saved in
# $BUILD/findings/ and the script exits with 1 after all targets ran.
#
# Environment: WORTLUX_FUZZ_BUILD (build directory, default build-fuzz in the repository),
# WORTLUX_FUZZ_AVOID (comma-separated kinds of calls to leave out while a known fault
# waits for its fix, see fuzz_support.h), UBSAN_OPTIONS / ASAN_OPTIONS as usual.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${WORTLUX_FUZZ_BUILD:-$repo/build-fuzz}"
seconds="${1:-30}"
shift || true
all_targets=(store box kartfix chunk layout keydecoder profile cap helpfile import sample driver)
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=("${all_targets[@]}")

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DWORTLUX_FUZZ=ON -DWORTLUX_TESTS=OFF \
  -DWORTLUX_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
mkdir -p "$build/findings"
failed=()
for target in "${targets[@]}"; do
  binary="$build/fuzz/${target}_fuzz"
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  WORTLUX_FUZZ_SEEDS="$corpus" "$binary" >/dev/null
  echo "== $target: ${seconds}s"
  log="$build/findings/$target.log"
  if "$binary" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" "$corpus" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units)' "$log" | head -1 || true
  else
    echo "FINDING in $target (log: $log)"
    grep -aE 'ERROR|finding|runtime error|Test unit written' "$log" | head -5 || true
    failed+=("$target")
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "findings in: ${failed[*]}"
  exit 1
fi
echo "no findings"
