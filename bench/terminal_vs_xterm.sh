#!/usr/bin/env bash
# The terminal throughput benchmark with xterm side by side, under Xvfb.
# Build a Release tree first, e.g.
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/release --target bench_terminal_throughput
# then: bench/terminal_vs_xterm.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
command -v xterm >/dev/null || { echo "xterm is missing: run scripts/setup" >&2; exit 1; }
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# Both draw on the same virtual X display: our view through xcb, as a
# learner's desktop runs it, and xterm.
exec xvfb-run -a -s "-screen 0 1400x900x24" env QT_QPA_PLATFORM=xcb \
  "$build/bench/bench_terminal_throughput"
