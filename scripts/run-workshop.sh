#!/usr/bin/env bash
# Starts the workshop program in a work folder of its own (default: work/ at
# the top of the tree, ignored by git), so its settings, Config/ and History/
# stay out of the sources. A work folder without a temperature table gets the
# sample one; a table already there is never replaced.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="${ZELMAR_WORK:-$top/work}"
mkdir -p "$work"
[ -e "$work/ZelmarGAS.dat" ] || cp "$top/samples/ZelmarGAS.dat" "$work/ZelmarGAS.dat"
cd "$work"
exec "$top/build/workshop/ZelmarGAS" "$@"
