#!/usr/bin/env bash
# Starts the installer program Drova in a work folder of its own (default:
# work-drova/ at the top of the tree, ignored by git), apart from the workshop
# program's, with the sample temperature table when the folder has none.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
exec "$top/scripts/run-in-work-folder.sh" installer/Drova "${DROVA_WORK:-$top/work-drova}" Drova.dat "$@"
