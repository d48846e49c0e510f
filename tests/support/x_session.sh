# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that drive a program on an X server of their own.

# rerun_in_x_session MARKER SECONDS SCREEN ARGS...: runs ARGS (the script
# and its arguments) again on the first free display of xvfb-run with a
# screen of SCREEN (1024x768x24), all of it ended after SECONDS, unless the
# environment variable MARKER says this is that run already.
rerun_in_x_session() {
  local marker=$1 seconds=$2 screen=$3
  shift 3
  if [[ -z ${!marker:-} ]]; then
    export "$marker=1"
    exec timeout --kill-after=10 "$seconds" \
      xvfb-run --auto-servernum --server-args="-screen 0 $screen" "$@"
  fi
}

# begin_scratch: a scratch folder (scratch) and the one program the test
# started (pid, set by the caller), ended and removed when the script exits,
# however it exits. Called in the run on the X server.
begin_scratch() {
  scratch=$(mktemp -d)
  pid=
  trap end_session EXIT
}
end_session() {
  if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
