#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

# check-install.sh BUILD SCRATCH VERSION: installs the build below SCRATCH as
# `cmake --install` does for a system, and checks what a desktop finds there:
# the two programs, the desktop entry and the metainfo (both validated), the
# icon at every size, and that the disc check finds its program.
set -euo pipefail
build=$1 scratch=$2 version=$3
rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$scratch/usr" >"$scratch/install.log"

share=$scratch/usr/share
desktop=$share/applications/org.sorvanto.Sorvanto.desktop
metainfo=$share/metainfo/org.sorvanto.Sorvanto.metainfo.xml
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"

fail() { echo "$*" >&2; exit 1; }
source "$(dirname "$0")/run-programs.sh"
for line in 'Exec=sorvanto %f' 'Icon=sorvanto' 'Name=Sorvanto Encyclopaedia' 'Name[ja]=Sorvanto大百科'; do
  grep -qxF "$line" "$desktop" || fail "$desktop lacks the line $line"
done
grep -qF "<release version=\"$version\"" "$metainfo" || fail "$metainfo does not name version $version"

for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/sorvanto.png
  [[ -f $icon ]] || fail "no icon $icon"
  file "$icon" | grep -qF "PNG image data, $size x $size, 8-bit/color RGBA" || fail "$(file "$icon")"
done

runs_programs "$scratch/usr" "$version" "the installation"
echo "installed and checked below $scratch/usr"
