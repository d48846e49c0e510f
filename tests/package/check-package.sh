#!/usr/bin/env bash
# check-package.sh BUILD SCRATCH VERSION: builds the Debian package of the
# build with CPack, checks its dependencies (the linked libraries' packages
# and the fonts), unpacks it into a scratch root and runs both programs'
# --version and the disc check from there.
set -euo pipefail
build=$1 scratch=$2 version=$3
rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log"

fail() { echo "$*" >&2; exit 1; }
source "$(dirname "$0")/run-programs.sh"
debs=("$scratch"/out/*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
[[ $(dpkg-deb -f "$deb" Package) == sorvanto ]] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version: $(dpkg-deb -f "$deb" Version)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in 'libqt6widgets6' 'libqt6gui6' 'libmpv[0-9]' 'libturbojpeg0' 'libstdc\+\+6' \
              'fonts-ipafont-gothic' 'fonts-liberation2' 'qt6-translations-l10n'; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
for file in usr/bin/sorvanto usr/bin/sorvanto-disc usr/libexec/sorvanto/sorvanto-disc-check \
            usr/share/applications/org.sorvanto.Sorvanto.desktop \
            usr/share/metainfo/org.sorvanto.Sorvanto.metainfo.xml \
            usr/share/icons/hicolor/256x256/apps/sorvanto.png; do
  [[ -f $root/$file ]] || fail "the package lacks $file"
done
runs_programs "$root/usr" "$version" "the package"
echo "package $(basename "$deb") checked"
