#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program on a disc in a private D-Bus session with the
# accessibility bus and an X server, then has atspi_reader.py use it as a
# screen reader's user does and check what a reader announces.
#
#   atspi_check.sh PROGRAM SORVANTO_DISC DISC
#
# The X server takes the first free display number, or the one in
# SORVANTO_ATSPI_DISPLAY. Every wait is bounded; whatever this script starts
# is ended on exit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=atspi_session.sh
source "$here/atspi_session.sh"

if [[ -z ${SORVANTO_ATSPI_SESSION:-} ]]; then
  export SORVANTO_ATSPI_SESSION=1
  atspi_display
  exec timeout --kill-after=10 150 dbus-run-session -- \
    xvfb-run "${display[@]}" --server-args='-screen 0 1024x768x24' "$0" "$@"
fi

program=$(realpath "$1")
tool=$(realpath "$2")
disc=$(realpath "$3")
start_atspi_bus

start_program() {
  (cd "$disc" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program") &
  program_pid=$!
  pids+=("$program_pid")
}
# An X server just started on a loaded machine has been seen to refuse its
# first client; a program that ends within its first seconds is started once
# more. One that ends again fails the reader's wait.
start_program
for _ in 1 2 3 4 5 6 7 8 9 10; do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.3
done
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "atspi_check: the program ended at its start; starting it again" >&2
  start_program
fi

/usr/bin/python3 "$here/atspi_reader.py" "$program_pid" "$tool" "$disc"
