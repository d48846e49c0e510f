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
probe=$(realpath "$1")
disc=$(realpath "$2")
scratch=$(mktemp -d)
weston_pid=
probe_pid=
cleanup() {
  for pid in $probe_pid $weston_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $probe_pid $weston_pid; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "wayland_check: FAIL: $*" >&2
  for log in weston.log weston.err probe.err; do
    [[ -s $scratch/$log ]] && { echo "wayland_check: $log:" >&2; cat "$scratch/$log" >&2; }
  done
  exit 1
}

export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME" "$scratch/out" "$scratch/shots"
unset DISPLAY
export WAYLAND_DISPLAY=sorvanto-test

# The pixman renderer: the headless backend draws nothing by default, and
# its screenshots would be black.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" \
  --idle-time=0 --debug --no-config --log="$scratch/weston.log" 2>"$scratch/weston.err" &
weston_pid=$!
for _ in $(seq 300); do
  [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at its start"
  sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || fail "weston made no socket within 30 s"

QT_QPA_PLATFORM=wayland "$probe" "$disc" "$scratch/out" >"$scratch/probe.out" 2>"$scratch/probe.err" &
probe_pid=$!

# The probe's word that its first page is drawn, then a screenshot that
# shows it: a frame reaches the screen some time after it is drawn, and shots
# are taken until one shows it.
for _ in $(seq 600); do
  grep -qx first "$scratch/probe.out" && break
  kill -0 "$probe_pid" 2>/dev/null || fail "the probe ended before showing its first page"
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

status=0
for _ in $(seq 300); do
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$probe_pid" 2>/dev/null && fail "the probe did not end within 30 s of closing its window"
wait "$probe_pid" || status=$?
probe_pid=
((status == 0)) || fail "the probe ended with status $status"
if [[ -s $scratch/probe.err ]]; then
  cat "$scratch/probe.err" >&2
  fail "the probe wrote the above on its error output"
fi
echo "wayland_check: the probe ended cleanly"
