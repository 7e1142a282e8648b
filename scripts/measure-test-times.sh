#!/usr/bin/env bash
# Writes tests/cmake/test_times.txt from a run of every test binary of a build:
# one line per test, "<binary> <test> <milliseconds>". CTest's groups are cut
# by these times and started longest first (tests/cmake/test_groups.cmake), so
# a fresh clone, which has no timing history of its own, runs its slow tests
# side by side from the start. Run it again when tests were added or became
# slower; a test missing from the file counts as quick.
#
#   scripts/measure-test-times.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
out="$top/tests/cmake/test_times.txt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The binaries CTest runs: each registered group file's target, with the
# environment its tests run in.
mapfile -t targets < <(grep -rhoE '[^"]*_include\.cmake' --include=CTestTestfile.cmake "$build/tests" |
  sed 's/_include\.cmake$//' | sort -u)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "No test binaries under $build/tests: build first." >&2
  exit 1
fi

run_one() {
  local target="$1" work="$2" name env
  name="$(basename "$target")"
  env="$(sed -n 's/.*ENVIRONMENT \[==\[\([^]]*\)\]==\].*/\1/p' "${target}_group_properties.txt")"
  (cd "$(dirname "$target")" && env ${env:+"$env"} "./$name" > "$work/$name.log" 2>&1) ||
    echo "$name: some tests failed; their times are left out" >&2
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P 4 -I{} bash -c 'run_one "$1" "$2"' bash {} "$work"

{
  echo "# Test times in ms, written by scripts/measure-test-times.sh; used to cut and order CTest's groups."
  for log in "$work"/*.log; do
    n="$(basename "$log" .log)"
    sed -n "s/^\[       OK \] \([^ ]*\) (\([0-9]*\) ms)\$/$n \1 \2/p" "$log"
  done
} > "$out"
echo "$(($(wc -l < "$out") - 1)) tests in $out"
