#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's window under weston's headless backend, Qt on its Wayland
# platform, in a runtime folder of the test's own: weston's screenshooter
# (enabled by --debug) must show the probe's first page pixel for pixel as
# the probe drew it (shot_match.py), and the probe must end cleanly. The
# headless backend has no input device, and without one Qt makes no popup
# (a menu becomes a window of its own): wayland_input_check.sh opens them
# with real input under weston's X11 backend.
#
#   wayland_check.sh PROBE DISC
#
# Every wait is bounded; whatever this script starts is ended on exit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../support/x_session.sh
source "$here/../support/x_session.sh"

probe=$(realpath "$1")
disc=$(realpath "$2")
begin_scratch weston.log weston.err probe.err

mkdir -p "$scratch/out"
unset DISPLAY
start_weston --backend=headless-backend.so

QT_QPA_PLATFORM=wayland "$probe" "$disc" "$scratch/out" >"$scratch/probe.out" 2>"$scratch/probe.err" &
pid=$!

# The probe's word that its first page is drawn, then a screenshot that
# shows it: a frame reaches the screen some time after it is drawn, and shots
# are taken until one shows it.
for _ in $(seq 600); do
  grep -qx first "$scratch/probe.out" && break
  kill -0 "$pid" 2>/dev/null || fail "the probe ended before showing its first page"
  sleep 0.1
done
grep -qx first "$scratch/probe.out" || fail "the probe did not show its first page within 60 s"
result=
for _ in $(seq 60); do
  rm -f "$scratch"/shots/*.png
  (cd "$scratch/shots" && timeout 20 weston-screenshooter) || fail "weston-screenshooter failed"
  shot=$(ls "$scratch"/shots/*.png)
  if result=$(python3 "$here/shot_match.py" window "$shot" "$scratch/out/first.png"); then
    break
  fi
  sleep 0.5
done
[[ $result == *"; 0 of "* ]] || fail "no screenshot shows the first page as the probe drew it ($result)"
echo "wayland_check: the first page shows: $result"
touch "$scratch/out/first.seen"

await_exit "$pid" 30 || fail "the probe did not end within 30 s of closing its window"
pid=
((status == 0)) || fail "the probe ended with status $status"
if [[ -s $scratch/probe.err ]]; then
  cat "$scratch/probe.err" >&2
  fail "the probe wrote the above on its error output"
fi
echo "wayland_check: the probe ended cleanly"
