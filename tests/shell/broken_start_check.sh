#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A catalog whose titles fail to read at start, the first one among them:
# whatever box the start shows is closed by a user with Enter, and the
# program ends with status 1, telling that the catalog is broken (never that
# it changed after the start). Run twice, since which box comes first
# depends on the reading thread.
#
#   broken_start_check.sh PROGRAM
#
# Keys come from xdotool, as from a keyboard. Every wait is bounded; whatever
# this script starts is ended on exit.
set -euo pipefail

# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
rerun_in_x_session SORVANTO_BROKEN_START_SESSION 120 1024x768x24 "$0" "$@"

program=$(realpath "$1")
begin_scratch
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=xcb
mkdir -p "$HOME"

# Records of 1508 bytes: a title whose genre code 99 has no table entry and
# whose genre text is empty, then two good titles.
record() {  # title genre
  python3 - "$@" <<'PY'
import struct, sys
title, genre = sys.argv[1].encode('cp932'), int(sys.argv[2])
r = bytearray(1508)
r[0] = len(title); r[1:1 + len(title)] = title
struct.pack_into('<i', r, 256, 1)       # platform
struct.pack_into('<i', r, 276, genre)   # genre, no genre text
sys.stdout.buffer.write(bytes(r))
PY
}
disc=$scratch/disc
mkdir -p "$disc/bmp" "$disc/avi"
{ record 'こわれた' 99; record 'よい' 1; record 'よい二' 2; } > "$disc/DBFile"
catalog=$disc/DBFile

for run in 1 2; do
  "$program" "$disc" 2> "$scratch/stderr" &
  pid=$!
  status=
  for _ in $(seq 600); do
    if ! kill -0 "$pid" 2>/dev/null; then
      set +e; wait "$pid"; status=$?; set -e
      pid=
      break
    fi
    # The main window and a box over it bear the program's name; the box
    # holds the focus, and Enter presses its OK.
    windows=$(xdotool search --onlyvisible --name '^Sorvanto大百科$' 2>/dev/null || true)
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    if (($(wc -w <<< "$windows") >= 2)) && grep -qx "$focus" <<< "$windows"; then
      xdotool key --window "$focus" Return 2>/dev/null || true
    fi
    sleep 0.1
  done
  [[ -n $status ]] || fail "run $run: the program did not end"
  [[ $status == 1 ]] || fail "run $run: the program ended with status $status, not 1: $(cat "$scratch/stderr")"
  grep -qF "カタログファイル「$catalog」を読み込めません。" "$scratch/stderr" \
    || fail "run $run: the broken catalog was not told: $(cat "$scratch/stderr")"
  if grep -qF '起動した後で' "$scratch/stderr"; then
    fail "run $run: a change after the start was told, which did not happen: $(cat "$scratch/stderr")"
  fi
done
echo "broken_start_check: both runs ended with status 1"
