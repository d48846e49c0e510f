#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program itself on Wayland, used with real input: weston runs on an X
# server (its X11 backend, whose seat is the X server's keyboard and
# pointer), its kiosk shell filling its 1024 x 768 output with the main
# window; xdotool's clicks and keys reach the program through the
# compositor. The first page shows; a click on ファイル opens its menu as a
# popup over the page, Escape closes it; the toolbar's 検索 shows the search
# page, a click on the genre box opens its list, Escape closes it; Ctrl+Q
# ends the program with status 0. Each state is checked in weston's
# screenshots (its screenshooter, enabled by --debug).
#
#   wayland_input_check.sh PROGRAM DISC
#
# Every wait is bounded; whatever this script starts is ended on exit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../support/x_session.sh
source "$here/../support/x_session.sh"
rerun_in_x_session SORVANTO_WAYLAND_SESSION 150 1280x1024x24 "$0" "$@"

program=$(realpath "$1")
disc=$(realpath "$2")
begin_scratch weston.log weston.err program.err
# A failed run keeps its last screenshot to be looked at.
fail() {
  [[ -n ${shot:-} && -f ${shot:-} ]] && cp "$shot" "${TMPDIR:-/tmp}/wayland_input_check-last.png"
  report_failure "$@"
}

start_weston --backend=x11-backend.so --shell=kiosk-shell.so

# The program has no X server to fall back on.
(cd "$HOME" && exec env -u DISPLAY QT_QPA_PLATFORM=wayland "$program" "$disc") 2>"$scratch/program.err" &
pid=$!

n=0
# A new screenshot of the output, in shot.
take_shot() {
  n=$((n + 1))
  mkdir "$scratch/shots/$n"
  (cd "$scratch/shots/$n" && timeout 20 weston-screenshooter) || fail "weston-screenshooter failed"
  shot=$(ls "$scratch"/shots/$n/*.png)
}
colour() { convert "$shot" -format "%[pixel:p{$1,$2}]" info:; }
differing() { python3 "$here/shot_match.py" differ "$shot" "$1" "${@:2}"; }

# Shots until the condition (a command) holds; fails after 30 s.
wait_shot() {
  local what=$1
  shift
  for _ in $(seq 60); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $what"
    take_shot
    "$@" && return 0
    sleep 0.5
  done
  fail "no screenshot shows $what within 30 s"
}

# The first page: its strip at the left, white right of it, the window at
# the output's top left.
first_page() { [[ $(colour 40 300) == 'srgb(255,214,33)' && $(colour 600 650) == 'srgb(255,255,255)' ]]; }
wait_shot "the first page" first_page
first=$shot

# A popup: the rectangle under what was clicked changed, the page far from
# it not. Its way back: the rectangle as it was.
popup_over() {
  local before=$1 x=$2 y=$3 w=$4 h=$5 fx=$6 fy=$7
  (($(differing "$before" "$x" "$y" "$w" "$h") > 500)) && (($(differing "$before" "$fx" "$fy" 200 150) == 0))
}
closed() {
  local count
  count=$(differing "$1" "${@:2}")
  ((count == 0)) || echo "wayland_input_check: $count pixels differ yet" >&2
  ((count == 0))
}

xdotool mousemove --sync 30 10 click 1
wait_shot "the ファイル menu open below its button" popup_over "$first" 2 30 200 50 100 600
xdotool key Escape
wait_shot "the ファイル menu closed" closed "$first" 2 30 200 50
echo "wayland_input_check: the ファイル menu opened and closed"

xdotool mousemove --sync 132 44 click 1
search_page() { [[ $(colour 370 100) == 'srgb(64,64,64)' && $(colour 40 300) == 'srgb(255,214,33)' ]]; }
wait_shot "the search page" search_page
# The pointer over the genre box, and the page as it then stays.
xdotool mousemove --sync 500 212
previous=$shot
steady() {
  local same
  same=$(differing "$previous" 0 0 1024 768)
  previous=$shot
  ((same == 0))
}
wait_shot "the search page steady" steady
search=$shot

xdotool click 1
wait_shot "the genre box's list open below it" popup_over "$search" 395 230 240 150 750 600
xdotool key Escape
wait_shot "the genre box's list closed" closed "$search" 395 230 240 150
echo "wayland_input_check: the genre box's list opened and closed"

xdotool key ctrl+q
await_exit "$pid" 20 || fail "Ctrl+Q did not end the program within 20 s"
pid=
((status == 0)) || fail "Ctrl+Q ended the program with status $status"
if [[ -s $scratch/program.err ]]; then
  fail "the program wrote on its error output"
fi
echo "wayland_input_check: Ctrl+Q ended the program with status 0"
