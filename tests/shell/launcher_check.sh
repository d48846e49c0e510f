#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher: help, version and wrong arguments answered without a display
# and with nothing loaded but the C and C++ runtimes (as the dynamic linker
# itself reports, LD_DEBUG=files); everything else handed to the window
# part, which is then loaded with Qt; a missing or broken window part said
# on standard error with status 1.
#
#   launcher_check.sh PROGRAM VERSION
set -euo pipefail
program=$(realpath "$1")
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run PROGRAM ARGS...: sets status, out, err and loaded (the file names of
# the libraries and modules the process loaded, one a line).
run() {
  local launcher=$1
  shift
  rm -f "$scratch"/ld.*
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld" \
    "$launcher" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
  loaded=$(sed -nE 's/^ *[0-9]+:\s+file=([^ ]+) .*/\1/p' "$scratch"/ld.* | xargs -rn1 basename | sort -u)
}
runtimes='^(libc\.so\.6|libm\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1)$'

# Arguments (separated by |, "" an empty one); status; standard output (its
# beginning); standard error.
while IFS=';' read -r args want_status want_out want_err; do
  IFS='|' read -r -a argv <<<"$args"
  argv=("${argv[@]/#\"\"/}")
  run "$program" "${argv[@]}"
  what="sorvanto $args"
  [[ $status == "$want_status" ]] || fail "$what: status $status, not $want_status ($err)"
  [[ $out == "$want_out"* ]] || fail "$what said on standard output: $out"
  [[ $err == "$want_err" ]] || fail "$what said on standard error: $err"
  [[ -n $loaded ]] || fail "$what: the dynamic linker reported no library"
  if grep -vE "$runtimes" <<<"$loaded"; then
    fail "$what loaded the libraries above, beyond the C and C++ runtimes"
  fi
done <<EOT
--version;0;sorvanto $version;
--help;0;usage: sorvanto [DISC];
/nowhere|-h;0;usage: sorvanto [DISC];
disc|--version|--|-x;0;sorvanto $version;
--bogus;2;;sorvanto: unknown option --bogus (try sorvanto --help)
a|b;2;;sorvanto: more than one disc given (try sorvanto --help)
"";2;;sorvanto: the disc's name is empty (try sorvanto --help)
EOT

# A toolkit option may be what is wrong: the window part reads it, with Qt.
run "$program" -platform offscreen -bogus
[[ $status == 2 && $err == *"sorvanto: unknown option -bogus (try sorvanto --help)" ]] ||
  fail "sorvanto -platform offscreen -bogus: status $status: $err"
for needed in sorvanto-gui.so libQt6Widgets.so.6; do
  grep -qxF "$needed" <<<"$loaded" || fail "the window part did not load $needed: $loaded"
done

# The launcher alone, its window part missing, then broken, then no window
# part at all: help and version still answer; the rest is said, status 1.
mkdir "$scratch/alone"
cp "$program" "$scratch/alone/sorvanto"
module=$scratch/alone/sorvanto-gui.so
run "$scratch/alone/sorvanto" --version
[[ $status == 0 && $out == "sorvanto $version" ]] || fail "the launcher alone, --version: status $status: $out $err"
run "$scratch/alone/sorvanto" -platform offscreen
[[ $status == 1 && $err == "sorvanto: the window part sorvanto-gui.so is missing (looked for $module and "*")" ]] ||
  fail "without its window part: status $status: $err"
printf 'not a module\n' >"$module"
run "$scratch/alone/sorvanto" -platform offscreen
[[ $status == 1 && $err == "sorvanto: cannot load the window part $module: "*"$module"* ]] ||
  fail "with a broken window part: status $status: $err"
zlib=$(ldd "$(dirname "$program")/sorvanto-gui.so" | awk '$1 == "libz.so.1" { print $3 }')
[[ -f $zlib ]] || fail "no zlib found beside the window part's libraries"
cp "$zlib" "$module"
run "$scratch/alone/sorvanto" -platform offscreen
[[ $status == 1 && $err == "sorvanto: cannot load the window part $module: "*SorvantoGuiMain* ]] ||
  fail "with a shared object that is no window part: status $status: $err"
echo "launcher_check: help, version and wrong arguments with the C++ runtime alone; the window part loaded, or said missing"
