# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that read the program over the accessibility bus, in
# a D-Bus session and on an X server of their own.

# atspi_display: the xvfb-run arguments (the array display) of the display
# in SORVANTO_ATSPI_DISPLAY, else of the first free one.
atspi_display() {
  if [[ -n ${SORVANTO_ATSPI_DISPLAY:-} ]]; then
    display=(--server-num="$SORVANTO_ATSPI_DISPLAY")
  else
    display=(--auto-servernum)
  fi
}

# start_atspi_bus: the accessibility bus in the session; it and every
# process the caller adds to pids are ended when the script exits.
start_atspi_bus() {
  pids=()
  trap end_atspi_session EXIT
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  pids+=($!)
}
end_atspi_session() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
