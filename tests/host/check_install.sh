#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed program: it
# must find its libraries and its screens there, and keep running.
set -euo pipefail
build_dir="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for file in bin/Morvane lib/libApp.so lib/libMorvaneTerminal.so lib/libMorvaneEditor.so lib/libMorvaneAudio.so \
            share/applications/morvane.desktop share/icons/hicolor/scalable/apps/morvane.svg; do
  [ -e "$prefix/$file" ] || { echo "missing after install: $file"; exit 1; }
done
# The player module, loaded at run time, finds the App library beside it.
if ldd "$prefix/lib/libMorvaneAudio.so" | grep -q 'not found'; then
  echo "the installed player module misses libraries:"; ldd "$prefix/lib/libMorvaneAudio.so"; exit 1
fi
grep -q '^Exec=Morvane$' "$prefix/share/applications/morvane.desktop"
grep -q '^Icon=morvane$' "$prefix/share/applications/morvane.desktop"

log="$prefix/run.log"
HOME="$prefix/home" QT_QPA_PLATFORM=offscreen LD_LIBRARY_PATH= timeout 5 "$prefix/bin/Morvane" >"$log" 2>&1 && status=0 || status=$?
if [ "$status" -ne 124 ]; then
  echo "the installed program ended early ($status):"; cat "$log"; exit 1
fi
if grep -Eiq 'is not installed|failed to load|cannot open shared object|qrc:.*error' "$log"; then
  echo "the installed program could not load its screens:"; cat "$log"; exit 1
fi
echo "installed program runs"
