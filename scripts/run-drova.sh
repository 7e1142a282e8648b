#!/usr/bin/env bash
# Starts the installer program Drova in a work folder of its own (default:
# work-drova/ at the top of the tree, ignored by git), apart from the workshop
# program's, so the two programs' settings and files never mix. A work folder
# without a temperature table gets the sample one; a table already there is
# never replaced.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="${DROVA_WORK:-$top/work-drova}"
mkdir -p "$work"
[ -e "$work/Drova.dat" ] || cp "$top/samples/ZelmarGAS.dat" "$work/Drova.dat"
cd "$work"
exec "$top/build/installer/Drova" "$@"
