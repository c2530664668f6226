#!/usr/bin/env bash
# The robustness checks that CI runs after the normal tests (run.sh test):
#   1. the whole test suite once more, built with AddressSanitizer and
#      UndefinedBehaviorSanitizer (and the library's bounds checks);
#   2. every fuzz target (tools/fuzz) for a bounded time.
# Exit status non-zero on any failure or finding.
#
#   tools/ci_extra.sh [NORMAL_BUILD_DIR]
#
# Environment: KOLMAR_JOBS (build jobs, default: the cores),
# KOLMAR_FUZZ_SECONDS (per target, default 40), KOLMAR_SKIP_SANITIZE=1 or
# KOLMAR_SKIP_FUZZ=1 to leave out one half.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

normal=${1:-build}
san=${normal%/}-asan
fuzz=${normal%/}-fuzz
jobs=${KOLMAR_JOBS:-$(nproc)}
seconds=${KOLMAR_FUZZ_SECONDS:-40}
failed=()

stamp() { printf '\n=== %s (%ds so far) ===\n' "$1" "$SECONDS"; }

if [ "${KOLMAR_SKIP_SANITIZE:-0}" != 1 ]; then
  stamp "Sanitizer build in $san"
  # -O1: a third less compile time than -O2 for the same findings.
  cmake -S . -B "$san" -DKOLMAR_SANITIZE=ON -DKOLMAR_BUILD_BENCH=OFF -DKOLMAR_BUILD_WEB=OFF \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1 -D_GLIBCXX_ASSERTIONS" >/dev/null
  cmake --build "$san" -j "$jobs"

  stamp "Test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
  export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1"
  log="$san/ctest-sanitize.log"
  if ! ctest --test-dir "$san" --output-on-failure -j "$jobs" 2>&1 | tee "$log"; then
    if grep -q -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer' "$log"; then
      echo "A sanitizer reported an error (see above)."
    fi
    failed+=("sanitizer test suite")
  fi
fi

if [ "${KOLMAR_SKIP_FUZZ:-0}" != 1 ]; then
  stamp "Fuzz targets build in $fuzz"
  cxx=${KOLMAR_FUZZ_CXX:-$(command -v clang++ || true)}
  if [ -z "$cxx" ]; then
    echo "clang++ is missing (Debian packages clang and libclang-rt-dev)"
    failed+=("fuzz build")
  else
    cmake -S tools/fuzz -B "$fuzz" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
    if cmake --build "$fuzz" -j "$jobs"; then
      stamp "Fuzzing, ${seconds}s per target"
      tools/fuzz/run.sh "$fuzz" "$seconds" || failed+=("fuzzing")
    else
      failed+=("fuzz build")
    fi
  fi
fi

stamp "Robustness checks done"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "All robustness checks passed."
