#!/usr/bin/env bash
# Builds the program and its tests with the address and undefined-behaviour sanitizers into
# build-sanitize/ (its own directory: it doubles the build, so CI does not run it), then runs the
# whole suite there as CTest runs it, one process per test. Any failing test or sanitizer report
# fails the script.
#   scripts/sanitize.sh [jobs]      (jobs: parallel compile jobs and tests, 4 when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-4}"
dir=build-sanitize

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DTUVEL_TEST_TIMEOUT=3600 >/dev/null
cmake --build "$dir" -j "$jobs"

# A report ends the process with a code outside the program's own (0, 1, 2, 3, 5, 20), so that
# the tests see it as a failure; the reports also go to a log of their own, which must stay empty.
log="$PWD/$dir/sanitizer-reports"
rm -f "$log".*
export ASAN_OPTIONS="exitcode=97:detect_leaks=0:log_path=$log"
export UBSAN_OPTIONS="exitcode=98:halt_on_error=1:print_stacktrace=1:log_path=$log"

status=0
ctest --test-dir "$dir" -j "$jobs" --output-on-failure || status=1

if compgen -G "$log.*" >/dev/null; then
  echo "sanitize: sanitizer reports:"
  cat "$log".*
  status=1
fi
if [ "$status" -eq 0 ]; then echo "sanitize: no sanitizer report"; fi
exit "$status"
