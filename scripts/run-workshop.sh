#!/usr/bin/env bash
# Starts the workshop program in a work folder of its own (default: work/ at
# the top of the tree, ignored by git), with the sample temperature table
# when the folder has none.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
exec "$top/scripts/run-in-work-folder.sh" workshop/ZelmarGAS "${ZELMAR_WORK:-$top/work}" ZelmarGAS.dat "$@"
