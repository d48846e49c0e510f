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
debs=("$scratch"/out/*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
[[ $(dpkg-deb -f "$deb" Package) == sorvanto ]] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version: $(dpkg-deb -f "$deb" Version)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in 'libqt6widgets6' 'libqt6gui6' 'libmpv[0-9]' 'libturbojpeg0' 'libstdc\+\+6' \
              'fonts-ipafont-gothic' 'fonts-liberation2'; do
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
for program in sorvanto sorvanto-disc; do
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version)
  [[ $answer == "$program $version" ]] || fail "$program --version from the package said: $answer"
done
# check runs its own program, which the tool finds where it was installed.
mkdir -p "$scratch/empty-disc"
: >"$scratch/empty-disc/DBFile"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/sorvanto-disc" check "$scratch/empty-disc")
[[ $answer == "checked 0 titles: no problems" ]] || fail "sorvanto-disc check from the package said: $answer"
echo "package $(basename "$deb") checked"
