#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program started as a Japanese user starts it, under ja_JP.UTF-8: the
# locale is made here, into a folder of the test's (LOCPATH), so the system
# needs none. The start writes nothing on its error output, its first page
# is the one drawn under C.UTF-8 (the program draws its Japanese itself), and
# Ctrl+Q ends it with status 0.
#
#   locale_check.sh PROGRAM DISC
#
# Every wait is bounded; whatever this script starts is ended on exit.
set -euo pipefail

# shellcheck source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
rerun_in_x_session SORVANTO_LOCALE_SESSION 150 1024x768x24 "$0" "$@"

program=$(realpath "$1")
disc=$(realpath "$2")
begin_scratch

# localedef reports a warning by its status; the locale is there or not.
localedef -i ja_JP -f UTF-8 "$scratch/ja_JP.UTF-8" || [[ -f $scratch/ja_JP.UTF-8/LC_CTYPE ]] ||
  fail "localedef could not make ja_JP.UTF-8"
in_japanese=(env LOCPATH="$scratch" LANG=ja_JP.UTF-8 LANGUAGE= LC_ALL=)
# The C library takes it: no complaint, and a Japanese weekday.
errors=$("${in_japanese[@]}" locale 2>&1 >/dev/null)
[[ -z $errors ]] || fail "the C library does not take the made locale: $errors"
weekday=$("${in_japanese[@]}" date -d 2027-01-04 +%A)
[[ $weekday == 月曜日 ]] || fail "under the made locale 2027-01-04 is $weekday, not 月曜日"

export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config HOME=$scratch/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"

# The id of the shown main window once its first page shows: the strip's
# yellow at its left, below the toolbar, in a shot of the window.
shown_page() {
  local id
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || return 1
    id=$(xdotool search --onlyvisible --pid "$pid" --name '^Sorvanto大百科$' 2>/dev/null | head -n 1 || true)
    if [[ -n $id ]] && import -window "$id" "$1" 2>/dev/null &&
       [[ $(convert "$1" -format '%[pixel:p{40,300}]' info: 2>/dev/null) == 'srgb(255,214,33)' ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Starts the program in the locale given, with its error output kept; the X
# server on a loaded machine has been seen to refuse a client's first
# connection: a program that ended at once is started once more.
start() {
  local locale=$1 shot=$2
  for attempt in 1 2; do
    if [[ $locale == ja ]]; then
      (cd "$HOME" && exec "${in_japanese[@]}" "$program" "$disc") 2>"$scratch/$locale.err" &
    else
      (cd "$HOME" && exec env LANG=C.UTF-8 LANGUAGE= LC_ALL= "$program" "$disc") 2>"$scratch/$locale.err" &
    fi
    pid=$!
    window=$(shown_page "$shot") && return 0
    kill -0 "$pid" 2>/dev/null && fail "the first page did not show under $locale within 30 s"
    wait "$pid" 2>/dev/null || true
    ((attempt == 1)) && echo "locale_check: the program ended at its start; starting it again" >&2
  done
  cat "$scratch/$locale.err" >&2
  fail "the program ended at its start under $locale"
}

# Ctrl+Q ends it with status 0.
stop() {
  xdotool windowfocus --sync "$window"
  xdotool key ctrl+q
  local status
  await_exit "$pid" 20 || fail "Ctrl+Q did not end the program within 20 s"
  pid=
  ((status == 0)) || fail "Ctrl+Q ended the program with status $status"
}

start C "$scratch/c.png"
stop
start ja "$scratch/ja.png"
stop

if [[ -s $scratch/ja.err ]]; then
  cat "$scratch/ja.err" >&2
  fail "under ja_JP.UTF-8 the start wrote the above on its error output"
fi
# The whole window, pixel for pixel: the program draws its Japanese itself,
# and Qt's parts (the menu bar) are in the program's face whatever the locale.
differing=$(compare -metric AE "$scratch/ja.png" "$scratch/c.png" null: 2>&1 || true)
[[ $differing == 0 ]] || fail "the first window under ja_JP differs from C.UTF-8's: $differing pixels"
echo "locale_check: under ja_JP.UTF-8 the error output is empty and the first page is C.UTF-8's"
