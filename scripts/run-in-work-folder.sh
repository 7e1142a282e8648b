#!/usr/bin/env bash
# Starts a program of this tree in a work folder of its own, so its settings,
# Config/ and History/ stay out of the sources:
#   run-in-work-folder.sh PROGRAM WORK_FOLDER TABLE_NAME [ARGS...]
# PROGRAM is the built program's path below build/. A work folder without a
# temperature table (TABLE_NAME) gets the sample one; a table already there
# is never replaced.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
program="$1" work="$2" table="$3"
shift 3
mkdir -p "$work"
[ -e "$work/$table" ] || cp "$top/samples/ZelmarGAS.dat" "$work/$table"
cd "$work"
exec "$top/build/$program" "$@"
