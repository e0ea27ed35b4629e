#!/usr/bin/env bash
# Retakes the README's pictures in docs/ from the program as it is built now, each on an X server of
# its own (xvfb-run -a) under the openbox window manager, every one in British English.
#   scripts/screenshots.sh                    all of them
#   scripts/screenshots.sh table-and-graph    only the ones named (docs/NAME.png)
# The build folder is build/ unless QM764_BUILD_DIR names another.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QM764_BUILD_DIR:-build}

declare -A pictures=(
  [main-window]="qm764-screenshot docs/main-window.png --simulate"
  [graph-window]="qm764-graph-screenshot docs/graph-window.png"
  [running-leq]="qm764-graph-screenshot docs/running-leq.png --running-leq"
  [datalogger-window]="qm764-screenshot docs/datalogger-window.png --simulate --datalogger"
  [realtime-graph]="qm764-screenshot docs/realtime-graph.png --simulate --realtime"
  [leq-window]="qm764-screenshot docs/leq-window.png --simulate --screen --leq 12"
  [table-and-graph]="qm764-screenshot docs/table-and-graph.png --table docs/street-noise.txt"
)
names=("$@")
[ ${#names[@]} -gt 0 ] || names=("${!pictures[@]}")
for name in "${names[@]}"; do
  [ -n "${pictures[$name]:-}" ] || { echo "no picture $name; the pictures: ${!pictures[*]}" >&2; exit 2; }
done

bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel --target qm764-screenshot qm764-graph-screenshot

for name in "${names[@]}"; do
  echo "docs/$name.png"
  xvfb-run -a -s "-screen 0 1280x800x24" sh -c "openbox & sleep 1; exec $build/tools/artwork/${pictures[$name]}"
done
