#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Japanese typed through a real input method: fcitx5 with mozc, on an X
# server, in a D-Bus session with the accessibility bus, under ja_JP.UTF-8.
# ime_driver.py reaches the search page with the mouse, types `tenisu` with
# xdotool at the resting keyword box and, on a second visit, in the clicked
# box, converts, commits and searches; both must find the titles the disc
# tool finds for テニス.
#
#   ime_check.sh PROGRAM SORVANTO_DISC DISC
#
# Mozc will not run as root: run as root, the whole session runs as the
# unprivileged user nobody with a HOME of its own, in a folder of the test's.
# Every wait is bounded; whatever this script starts is ended on exit. An
# input method that does not come up fails the test with the reason.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "ime_check: FAIL: $*" >&2; exit 1; }

if [[ -z ${SORVANTO_IME_SESSION:-} ]]; then
  program=$(realpath "$1")
  tool=$(realpath "$2")
  disc=$(realpath "$3")
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  # Copies of the programs (the program with its window part), the disc, the
  # driver and this script: the build may lie where the user cannot read
  # (under /root).
  cp "$here/ime_check.sh" "$here/ime_driver.py" "$program" "$(dirname "$program")/sorvanto-gui.so" "$tool" "$scratch/"
  cp -r "$disc" "$scratch/disc"
  chmod -R a+rX "$scratch"
  home=$scratch/home
  mkdir -m 700 "$home"
  user=()
  if [[ $(id -u) -eq 0 ]]; then
    chown 65534:65534 "$home"
    user=(setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all)
  fi
  program=$scratch/$(basename "$program")
  tool=$scratch/$(basename "$tool")
  disc=$scratch/disc
  set +e
  timeout --kill-after=10 170 "${user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR="$home" \
    SORVANTO_IME_SESSION=1 ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
    dbus-run-session -- xvfb-run --auto-servernum --server-args='-screen 0 1024x768x24' \
    "$scratch/ime_check.sh" "$program" "$tool" "$disc"
  status=$?
  set -e
  exit $status
fi

program=$1
tool=$2
disc=$3
pids=()
# Mozc's engine starts its server, which would outlive the session: this
# session's is the one with this HOME.
mozc_servers() {
  local server
  for server in $(pgrep -x -u "$(id -u)" mozc_server || true); do
    if tr '\0' '\n' <"/proc/$server/environ" 2>/dev/null | grep -qxF "HOME=$HOME"; then
      echo "$server"
    fi
  done
}
cleanup() {
  for pid in "${pids[@]}" $(mozc_servers); do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# The user's input method: mozc after the keyboard, active in every window
# from its start, in hiragana, switched by Ctrl+Space and 全角/半角.
export XDG_RUNTIME_DIR=$HOME/runtime XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/fcitx5/conf"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'CONFIG'
[Hotkey/TriggerKeys]
0=Control+space
1=Zenkaku_Hankaku

[Behavior]
ActiveByDefault=True
ShareInputState=No
ShowInputMethodInformation=False
CONFIG
cat >"$XDG_CONFIG_HOME/fcitx5/conf/mozc.conf" <<'MOZC'
InitialMode=Hiragana
MOZC

export QT_IM_MODULE=fcitx GTK_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
# The user's locale, made into the HOME (localedef reports a warning by its
# status; the locale is there or not).
mkdir -p "$HOME/locale"
localedef -i ja_JP -f UTF-8 "$HOME/locale/ja_JP.UTF-8" >/dev/null 2>&1 ||
  [[ -f $HOME/locale/ja_JP.UTF-8/LC_CTYPE ]] || fail "localedef could not make ja_JP.UTF-8"
export LOCPATH=$HOME/locale LANG=ja_JP.UTF-8
/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
fcitx5 --disable=classicui,notificationitem,kimpanel,wayland,waylandim >"$HOME/fcitx5.log" 2>&1 &
fcitx_pid=$!
pids+=("$fcitx_pid")

# fcitx5 is up once it owns its name on the bus (asked without starting it
# through the bus's activation) and offers mozc.
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep 'boolean true' >/dev/null
}
up=
for _ in $(seq 300); do
  kill -0 "$fcitx_pid" 2>/dev/null || { cat "$HOME/fcitx5.log" >&2; fail "fcitx5 ended at its start"; }
  methods=
  if owned; then
    methods=$(dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
      org.fcitx.Fcitx.Controller1.AvailableInputMethods 2>/dev/null || true)
  fi
  if grep -q 'string "mozc"' <<<"$methods"; then
    up=1
    break
  fi
  sleep 0.1
done
[[ -n $up ]] || { cat "$HOME/fcitx5.log" >&2; fail "fcitx5 did not offer mozc within 30 s"; }

(cd "$HOME" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program" "$disc") &
program_pid=$!
pids+=("$program_pid")

status=0
/usr/bin/python3 "$(dirname "$0")/ime_driver.py" "$program_pid" "$tool" "$disc" || status=$?
if ((status != 0)); then
  echo "ime_check: fcitx5's log:" >&2
  cat "$HOME/fcitx5.log" >&2
fi
exit $status
