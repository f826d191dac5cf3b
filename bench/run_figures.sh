#!/usr/bin/env bash
# Runs each benchmark three times on a Release tree and prints, per figure,
# the min and median of its three ratios against its goal.
#   cmake --preset release -DBUILD_TESTING=ON && cmake --build build/release
#   bench/run_figures.sh [build dir] [benchmark names...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
shift || true
benches=("$@")
[ ${#benches[@]} -gt 0 ] || benches=(bench_startup bench_list_memory bench_screens bench_core bench_editor_highlight bench_terminal_throughput)
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
log="$(mktemp)"
for bench in "${benches[@]}"; do
  for run in 1 2 3; do
    echo "== $bench, run $run" >&2
    case "$bench" in
      # Windows on a real X server (Xvfb) with xcb, as a learner's desktop;
      # the terminal's view and xterm on the same one.
      bench_list_memory|bench_terminal_throughput|bench_screens)
        xvfb-run -a -s "-screen 0 1400x900x24" env QT_QPA_PLATFORM=xcb "$build/bench/$bench" ;;
      # The signed-in start finds its token in the platform's credential
      # store: a session bus with an unlocked keyring, as on a desktop.
      bench_startup)
        xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- bash -c \
          'eval "$(printf bench | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"; QT_QPA_PLATFORM=xcb "$0"' \
          "$build/bench/$bench" ;;
      # The token comes from the platform's credential store: a session bus
      # with an unlocked keyring.
      bench_core)
        dbus-run-session -- bash -c \
          'eval "$(printf bench | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"; "$0"' \
          "$build/bench/$bench" 2>/dev/null ;;
      *)
        QT_QPA_PLATFORM=offscreen "$build/bench/$bench" ;;
    esac
  done
done | tee "$log" >&2
echo
echo "figure               min      median   goal"
grep '^figure ' "$log" | sed -E 's/^figure ([a-z_]+): ([0-9.]+)x \(goal (<=|>=) ([0-9.]+)\)/\1 \2 \3 \4/' |
  sort -k1,1 -k2,2n |
  awk '{ name=$1; v[name]=v[name] " " $2; goal[name]=$3 " " $4; n[name]++ }
       END { for (k in v) { split(substr(v[k],2), a, " ");
             printf "%-20s %-8s %-8s %s\n", k, a[1] "x", a[int((n[k]+1)/2)] "x", goal[k] } }' | sort
rm -f "$log"
