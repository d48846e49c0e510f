#!/usr/bin/env bash
# Starts the program on a disc in a private D-Bus session with the
# accessibility bus and an X server, then has atspi_reader.py find the search
# page's controls by name and press 検索 through the accessibility action.
#
#   atspi_check.sh PROGRAM DISC
#
# Every wait is bounded; whatever this script starts is ended on exit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${SORVANTO_ATSPI_SESSION:-} ]]; then
  export SORVANTO_ATSPI_SESSION=1
  exec timeout --kill-after=10 150 dbus-run-session -- \
    xvfb-run --auto-servernum --server-args='-screen 0 1024x768x24' "$0" "$@"
fi

program=$(realpath "$1")
disc=$(realpath "$2")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)

(cd "$disc" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program") &
pids+=($!)

/usr/bin/python3 "$here/atspi_reader.py" "${pids[1]}"
