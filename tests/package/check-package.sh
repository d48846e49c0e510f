#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

# check-package.sh BUILD SCRATCH VERSION: builds the Debian package of the
# build with CPack and checks it as a Debian maintainer would: lintian
# --pedantic finds no error and no warning, its dependencies are the linked
# libraries' packages and the fonts, it holds the manuals, the completion,
# the machine-readable copyright and the changelog of this version, and the
# programs it installs carry every hardening of a Debian build. Unpacked into
# a scratch root, both programs' --version and the disc check run from there.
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

# Every tag lintian gives is shown; an error or a warning fails the check.
lintian --pedantic --info --display-experimental --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian failed on $(basename "$deb")"; }
cat "$scratch/lintian.log"
if grep -E '^[EW]: ' "$scratch/lintian.log" >&2; then
  fail "lintian --pedantic: the errors and warnings above (the tag follows the package name)"
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in 'libqt6widgets6' 'libqt6gui6' 'libmpv[0-9]' 'libturbojpeg0' 'libstdc\+\+6' \
              'fonts-ipafont-gothic' 'fonts-liberation2' 'qt6-translations-l10n' 'qt6-wayland'; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
while IFS= read -r line; do
  ((${#line} < 80)) || fail "a description line of ${#line} columns: $line"
done < <(dpkg-deb -f "$deb" Description)

root=$scratch/root
dpkg -x "$deb" "$root"
programs=(usr/bin/sorvanto usr/bin/sorvanto-disc usr/libexec/sorvanto/sorvanto-disc-check)
modules=("$root"/usr/lib/*/sorvanto/sorvanto-gui.so)
module=${modules[0]#"$root/"}
doc=usr/share/doc/sorvanto
completions=usr/share/bash-completion/completions
for file in "${programs[@]}" $module \
            usr/share/applications/org.sorvanto.Sorvanto.desktop \
            usr/share/metainfo/org.sorvanto.Sorvanto.metainfo.xml \
            usr/share/icons/hicolor/256x256/apps/sorvanto.png \
            usr/share/man/man1/sorvanto.1.gz usr/share/man/man1/sorvanto-disc.1.gz \
            $completions/sorvanto $completions/sorvanto-disc \
            $doc/copyright $doc/changelog.gz; do
  [[ -f $root/$file ]] || fail "the package lacks $file"
done
head -1 "$root/$doc/copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$doc/copyright is not in the machine-readable format"
zcat "$root/$doc/changelog.gz" >"$scratch/changelog"
changelog_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
[[ $changelog_version == "$version" ]] || fail "$doc/changelog.gz is of version $changelog_version, not $version"

# hardening-check reads PIE, the stack protector, fortified calls, RELRO and
# BIND_NOW off each program. The two protections that Debian 12 adds only on
# request it cannot see there: the CET note needs C start files built for
# CET, which Debian 12's glibc lacks, and of stack clash protection it knows
# only one probe loop. Those are read from the code: main starts with the
# landing pad of indirect branch tracking (endbr64), and a large stack frame
# is touched page by page as it grows. Where every frame fits in a page (the
# launcher), there is nothing to touch, and no frame may grow by more.
stack_clash_check() {  # FILE
  local code size
  code=$(objdump -d --no-show-raw-insn "$root/$1")
  if grep -A1 -E 'sub +\$0x1000,%rsp' <<<"$code" | grep -qE 'orq +\$0x0,\(%rsp\)'; then
    echo " Stack clash protection: yes, large frames are probed page by page"
    return
  fi
  # Bash reads a negative step (0xffff...80) as the negative number it is.
  for size in $(sed -nE 's/.*sub +\$0x([0-9a-f]+),%rsp$/\1/p' <<<"$code"); do
    ((0x$size < 0x1000)) || fail "$1: a stack frame grows by 0x$size bytes at once (-fstack-clash-protection)"
  done
  echo " Stack clash protection: yes, no frame is larger than a page"
}
for program in "${programs[@]}"; do
  report=$(hardening-check --nocfprotection "$root/$program") ||
    { echo "$report" >&2; fail "$program lacks a hardening"; }
  echo "$report"
  entry=$(readelf -h "$root/$program" | awk '/Entry point address/ { print $4 }')
  main=$(objdump -d --no-show-raw-insn --start-address="$entry" --stop-address=$((entry + 64)) "$root/$program" |
    sed -nE 's/.*lea +-?0x[0-9a-f]+\(%rip\),%rdi +# ([0-9a-f]+).*/\1/p' | head -1)
  [[ -n $main ]] || fail "$program: no call of main found at its entry $entry"
  objdump -d --no-show-raw-insn --start-address=0x"$main" --stop-address=$((0x$main + 4)) "$root/$program" |
    grep -qE '^ +[0-9a-f]+:\s+endbr64' || fail "$program: main does not start with endbr64 (-fcf-protection)"
  echo " Control flow protection: yes, main starts with endbr64"
  stack_clash_check "$program"
done
# The program's window part, a module, carries the same (PIE is asked of
# executables only); its start is the landing pad.
report=$(hardening-check --nocfprotection "$root/$module") ||
  { echo "$report" >&2; fail "$module lacks a hardening"; }
echo "$report"
start=$(nm -D --defined-only "$root/$module" | awk '$3 == "SorvantoGuiMain" { print $1 }')
[[ -n $start ]] || fail "$module does not export its start SorvantoGuiMain"
objdump -d --no-show-raw-insn --start-address=0x"$start" --stop-address=$((0x$start + 4)) "$root/$module" |
  grep -qE '^ +[0-9a-f]+:\s+endbr64' || fail "$module: its start does not begin with endbr64 (-fcf-protection)"
echo " Control flow protection: yes, its start begins with endbr64"
stack_clash_check "$module"

# libmpv and its couple of hundred libraries are loaded when a player is
# first needed, never at a program's start.
for program in "${programs[@]}" $module; do
  if readelf -d "$root/$program" | grep -E '\(NEEDED\).*libmpv'; then
    fail "$program links libmpv: it is to be loaded when a player is first needed"
  fi
done

runs_programs "$root/usr" "$version" "the package"
echo "package $(basename "$deb") checked"
