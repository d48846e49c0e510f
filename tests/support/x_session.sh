# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that drive a program in a desktop session of their
# own: an X server, a Wayland compositor.

# The test's name, as what it says begins: its script's.
test_name=$(basename "$0" .sh)
failure_logs=()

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

# begin_scratch [LOG...]: a scratch folder (scratch) and the one program
# the test started (pid, set by the caller), with the compositor of
# start_weston, ended and removed when the script exits, however it exits;
# a failure shows the LOGs of the scratch folder. Called in the run on the X
# server, when there is one.
begin_scratch() {
  scratch=$(mktemp -d)
  pid=
  weston_pid=
  failure_logs=("$@")
  trap end_session EXIT
}

# fail MESSAGE (report_failure, which a script's own fail may end with):
# "NAME: FAIL: MESSAGE" on the error output, then the logs (show_logs)
# begin_scratch was given, and the end of the script with status 1.
report_failure() {
  echo "$test_name: FAIL: $*" >&2
  show_logs "$test_name" "${failure_logs[@]}"
  exit 1
}
fail() { report_failure "$@"; }
end_session() {
  local p
  for p in $pid $weston_pid; do kill "$p" 2>/dev/null || true; done
  for p in $pid $weston_pid; do wait "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}

# show_logs NAME FILE...: each file of the scratch folder that is not empty,
# on the error output after "NAME: FILE:".
show_logs() {
  local name=$1 log
  shift
  for log; do
    if [[ -s $scratch/$log ]]; then
      echo "$name: $log:" >&2
      cat "$scratch/$log" >&2
    fi
  done
}

# await_exit PID SECONDS: waits at most SECONDS for the process PID (a child
# of this shell) to end, then sets status to its exit status; returns 1,
# status unset, when it is still running.
await_exit() {
  local process=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$process" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$process" 2>/dev/null; then return 1; fi
  status=0
  wait "$process" || status=$?
}

# start_weston ARGS...: weston with ARGS (its backend and shell) and a
# 1024 x 768 output on the socket WAYLAND_DISPLAY=sorvanto-test, with the
# runtime folder, HOME and configuration of the session in scratch (and
# scratch/shots for screenshots), its logs weston.log and weston.err there,
# its process weston_pid. The pixman renderer: the headless backend draws
# nothing with the default one, and its screenshots would be black. --debug
# enables the screenshooter. Returns once the socket is there; fails (the
# caller's fail) when weston ends first or makes none within 30 s.
start_weston() {
  export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$HOME" "$scratch/shots"
  export WAYLAND_DISPLAY=sorvanto-test
  weston "$@" --use-pixman --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" \
    --idle-time=0 --debug --no-config --log="$scratch/weston.log" 2>"$scratch/weston.err" &
  weston_pid=$!
  for _ in $(seq 300); do
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && break
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at its start"
    sleep 0.1
  done
  [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || fail "weston made no socket within 30 s"
}
