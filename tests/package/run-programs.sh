# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the install and package checks. runs_programs USR VERSION WHERE
# runs both programs' --version from the tree USR (without a display), the
# program's window part on Qt's offscreen platform, reading a wrong option
# there, and the disc check on an empty disc; the window part and the check
# program must be found where USR put them. WHERE names the tree in a
# failure.
runs_programs() {
  local usr=$1 version=$2 where=$3 program answer disc status
  for program in sorvanto sorvanto-disc; do
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/$program" --version)
    [[ $answer == "$program $version" ]] || fail "$program --version from $where said: $answer"
  done
  status=0
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY \
    "$usr/bin/sorvanto" -platform offscreen -bogus 2>&1) || status=$?
  [[ $status == 2 && $answer == *"sorvanto: unknown option -bogus (try sorvanto --help)" ]] ||
    fail "sorvanto -platform offscreen -bogus from $where: status $status: $answer"
  disc=$(dirname "$usr")/empty-disc
  mkdir -p "$disc"
  : >"$disc/DBFile"
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/sorvanto-disc" check "$disc")
  [[ $answer == "checked 0 titles: no problems" ]] || fail "sorvanto-disc check from $where said: $answer"
}
