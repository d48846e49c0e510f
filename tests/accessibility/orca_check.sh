#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program on a disc with Orca, the screen reader, listening: a
# private D-Bus session with the accessibility bus, an X server,
# speech-dispatcher speaking with espeak-ng into ALSA's null device, all in a
# Japanese locale. orca_user.py then uses the program from the keyboard and
# checks what Orca says, read from Orca's debug output.
#
#   orca_check.sh PROGRAM SORVANTO_DISC DISC
#
# Orca, speech-dispatcher and the program share a HOME, runtime and
# configuration folders of the session's own. Orca keeps one instance per
# user (a second one refuses to start, or with --replace ends the first), so
# run as root the session runs as the unprivileged user nobody, never
# touching an Orca of a real user, from copies of the programs, disc and
# scripts in its HOME; sessions on one machine take turns (a lock file). Run
# as another user, an Orca of that user must not be running. The X server
# takes the first free display number, or the one in SORVANTO_ATSPI_DISPLAY.
# Every wait is bounded; whatever this script starts is ended on exit.
# SORVANTO_ORCA_LOG names a file to get Orca's whole debug output.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=atspi_session.sh
source "$here/atspi_session.sh"

if [[ -z ${SORVANTO_ORCA_SESSION:-} ]]; then
  program=$(realpath "$1")
  tool=$(realpath "$2")
  disc=$(realpath "$3")
  for command in orca speech-dispatcher xdotool localedef dbus-run-session xvfb-run flock setpriv; do
    command -v "$command" >/dev/null || { echo "orca_check: $command is not installed" >&2; exit 1; }
  done
  [[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ]] ||
    { echo "orca_check: speech-dispatcher's espeak-ng module is not installed" >&2; exit 1; }

  # A home of the session's own, and the Japanese locale built into it.
  home=$(mktemp -d "${TMPDIR:-/tmp}/sorvanto-orca.XXXXXX")
  trap 'rm -rf "$home"' EXIT
  mkdir -p "$home/locale"
  localedef -i ja_JP -f UTF-8 "$home/locale/ja_JP.UTF-8" 2>/dev/null || [[ -d $home/locale/ja_JP.UTF-8 ]] ||
    { echo "orca_check: cannot build the ja_JP.UTF-8 locale" >&2; exit 1; }
  mkdir -p "$home/runtime" "$home/config/speech-dispatcher" "$home/data"
  chmod 700 "$home/runtime"
  # Speech goes to ALSA's null device: espeak-ng speaks, nothing sounds.
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$home/.asoundrc"
  cat >"$home/config/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ja"
Include "/etc/speech-dispatcher/clients/*.conf"
EOF
  # What the session runs, where its user can read it (the program with its
  # window part).
  mkdir -p "$home/bin" "$home/scripts"
  cp "$program" "$(dirname "$program")/sorvanto-gui.so" "$tool" "$home/bin/"
  cp "$here/orca_check.sh" "$here/atspi_session.sh" "$here/orca_user.py" "$here/atspi_reader.py" "$home/scripts/"
  cp -r "$disc" "$home/disc"
  session=("$home/scripts/orca_check.sh" "$home/bin/$(basename "$program")" "$home/bin/$(basename "$tool")"
    "$home/disc")
  run_as=()
  if [[ $(id -u) == 0 ]]; then
    chown -R 65534:65534 "$home"
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  # The program's settings stay in the session too.
  export HOME=$home XDG_RUNTIME_DIR=$home/runtime XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
    XDG_CACHE_HOME=$home/cache LOCPATH=$home/locale LANGUAGE=ja
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 2>/dev/null
  atspi_display
  # One Orca session at a time on this machine: they share the user.
  exec 9>"${TMPDIR:-/tmp}/sorvanto-orca-session.lock"
  flock -w 150 9 || { echo "orca_check: another Orca session held the machine for 150 s" >&2; exit 1; }
  status=0
  SORVANTO_ORCA_SESSION=1 timeout --kill-after=10 170 "${run_as[@]}" dbus-run-session -- \
    xvfb-run "${display[@]}" --server-args='-screen 0 1024x768x24' "${session[@]}" || status=$?
  if [[ -n ${SORVANTO_ORCA_LOG:-} && -e $home/orca-debug.out ]]; then
    cp "$home/orca-debug.out" "$SORVANTO_ORCA_LOG"
  fi
  exit "$status"
fi

program=$1
tool=$2
disc=$3
start_atspi_bus
/usr/bin/python3 "$here/orca_user.py" "$program" "$tool" "$disc"
