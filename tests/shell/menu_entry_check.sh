#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as the desktop's menu entry starts it: in the home folder, with
# no argument, on an X server. The open dialog comes up; the disc typed into
# it opens in the main window, is remembered in the user's configuration
# folder, and nothing is written on it. Started again, the dialog cancelled
# with Escape ends the program with status 0.
#
#   menu_entry_check.sh PROGRAM DISC
#
# DISC is a disc folder or a disc image.
#
# Keys come from xdotool, as from a keyboard. Every wait is bounded; whatever
# this script starts is ended on exit.
set -euo pipefail

# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
rerun_in_x_session SORVANTO_MENU_ENTRY_SESSION 150 1024x768x24 "$0" "$@"

program=$(realpath "$1")
disc=$(realpath "$2")
begin_scratch

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=xcb
mkdir -p "$HOME"
settings=$XDG_CONFIG_HOME/sorvanto/sorvanto.conf

start() {
  (cd "$HOME" && exec "$program") &
  pid=$!
}

# The id of the shown window of exactly this name, once it holds the keyboard
# focus; fails after 20 s, or after the tenths of a second given.
focused_window() {
  local id
  for _ in $(seq "${2:-200}"); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [[ -n $id && $(xdotool getwindowfocus 2>/dev/null || true) == "$id" ]]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Starts the program and sets dialog to the id of its open dialog once that
# has the focus. The X server on a loaded machine has been seen to refuse a
# client ("could not connect to display"): a program that ended before its
# dialog came up is started once more.
start_with_dialog() {
  start
  dialog=$(focused_window 'ディスクを開く') && return 0
  kill -0 "$pid" 2>/dev/null && return 1
  echo "menu_entry_check: the program ended at its start; starting it again" >&2
  start
  dialog=$(focused_window 'ディスクを開く')
}

# A disc folder or a disc image, with all it holds.
disc_state() { find "$disc" -printf '%P %y %s %T@\n' | sort; }
before=$(disc_state)

# The disc chosen by its path in the file name box, which has the focus.
# Typed faster than a person types into a box that completes names, on a
# loaded machine the completion can take a name the path only begins with
# (a folder "demo" beside "demo-disc"): the dialog then shows that folder and
# keeps the focus, and the path is typed again over what the box holds, as a
# person would.
start_with_dialog || fail "no open dialog came up"
main=
for _ in 1 2 3; do
  xdotool key ctrl+a
  xdotool type --delay 5 "$disc"
  xdotool key Return
  main=$(focused_window 'Sorvanto大百科' 100) && break
  [[ $(xdotool getwindowfocus 2>/dev/null || true) == "$dialog" ]] || break
done
[[ -n $main ]] || fail "no main window came up"
eval "$(xdotool getwindowgeometry --shell "$main")"
((WIDTH >= 600 && HEIGHT >= 400)) || fail "a window of ${WIDTH}x$HEIGHT, not the main window"
[[ -f $settings ]] || fail "nothing was remembered in $settings"
grep -qF "$disc" "$settings" || fail "the disc is not among the recent discs: $(cat "$settings")"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
[[ $(disc_state) == "$before" ]] || fail "something was written on the disc"

# Cancelled: the program ends quietly.
start_with_dialog || fail "no open dialog came up the second time"
xdotool key Escape
await_exit "$pid" 20 || fail "cancelling the dialog did not end the program within 20 s"
pid=
((status == 0)) || fail "cancelling the dialog ended the program with status $status"
echo "menu entry checked"
