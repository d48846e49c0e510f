#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# clang-tidy over the programs' sources with the checks of .clang-tidy, as
# the build compiles them (its compile_commands.json); any finding fails,
# naming the file, the line and the check.
#
#   check-tidy.sh SOURCE BUILD
set -euo pipefail
source=$(realpath "$1")
build=$(realpath "$2")
[[ -f $build/compile_commands.json ]] || { echo "FAIL: no $build/compile_commands.json" >&2; exit 1; }
findings=$(mktemp)
trap 'rm -f "$findings"' EXIT

cd "$source"
find catalog platform toolkit pages shell tools -name '*.cpp' -print0 | sort -z \
  | xargs -0 -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null >> "$findings" || true
if grep -qE '(warning|error):' "$findings"; then
  grep -E '(warning|error):' "$findings" | sed "s|^$source/||" | sort -u >&2
  echo "FAIL: clang-tidy found the above" >&2
  exit 1
fi
echo "check-tidy: no findings"
