#!/usr/bin/env bash
# Fails when a tracked C++ file is not as .clang-format describes it. The
# style is that of clang-format 14 (Debian's); without it the check is skipped.
# Usage: check_format.sh <source dir>
set -euo pipefail
cd "$1"
format=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q "version 14\."; then
    format="$candidate"
    break
  fi
done
if [ -z "$format" ]; then
  echo "clang-format 14 not found: format not checked"
  exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.mm')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.mm' \) -print)
fi
# One line per file that would change; the fix is `clang-format-14 -i <file>`.
"$format" --dry-run --Werror --ferror-limit=1 "${files[@]}"
echo "${#files[@]} files formatted"
