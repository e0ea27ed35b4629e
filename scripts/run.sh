#!/usr/bin/env bash
# Installs what is missing, builds QM764 and starts it.
#   scripts/run.sh                 the program against the simulated meter (qm764 --simulate)
#   scripts/run.sh --link hid      any arguments go to the program instead, here a real meter on USB
# The build folder is build/ unless QM764_BUILD_DIR names another.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QM764_BUILD_DIR:-build}

bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel --target qm764

[ $# -eq 0 ] && set -- --simulate
exec "$build/app/qm764" "$@"
