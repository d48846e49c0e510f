#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

# check-reproducible.sh SOURCE BUILD SCRATCH CMAKE_ARGUMENTS...: packs the
# build BUILD of SOURCE, then copies SOURCE's files into SCRATCH, builds
# there what the package holds with the same CMake arguments, later and in
# another folder, packs that, and checks that the two packages are the same
# bytes. Both are dated to the last commit of SOURCE, when it has one.
set -euo pipefail
source=$(realpath "$1") build=$(realpath "$2") scratch=$3
shift 3
rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(realpath "$scratch")
fail() { echo "$*" >&2; exit 1; }

if [[ -e $source/.git ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi

# The second source: the files of the first as they are, so that a change
# not committed yet is in both (a checkout's tracked and new files; of a
# source without git, all but the build).
copy=$scratch/source
mkdir -p "$copy"
if [[ -e $source/.git ]]; then
  mapfile -d '' listed < <(git -C "$source" ls-files -z --cached --others --exclude-standard)
  files=()
  for file in "${listed[@]}"; do
    [[ -e $source/$file || -L $source/$file ]] && files+=("$file")  # not deleted
  done
  printf '%s\0' "${files[@]}" | tar -C "$source" --null -T - -c | tar -C "$copy" -x
else
  tar -C "$source" --exclude="./${build#"$source"/}" -c . | tar -C "$copy" -x
fi
# The build folder lies where the first lies from its source, so that the
# paths a build sees relative to its source are the same.
case $build/ in
  "$source"/*) second=$copy/${build#"$source"/} ;;
  *) second=$scratch/build ;;
esac

cmake -S "$copy" -B "$second" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@" >"$scratch/configure.log"
cmake --build "$second" --target package-contents >"$scratch/build.log" ||
  { tail -50 "$scratch/build.log" >&2; fail "the second build failed"; }

for pair in "first:$build" "second:$second"; do
  cpack --config "${pair#*:}/CPackConfig.cmake" -G DEB -B "$scratch/${pair%%:*}" >"$scratch/cpack-${pair%%:*}.log"
done
first=("$scratch"/first/*.deb) second_deb=("$scratch"/second/*.deb)
sha256sum "${first[0]}" "${second_deb[0]}"
if ! cmp -s "${first[0]}" "${second_deb[0]}"; then
  # Which files differ, to start from.
  for side in first second; do
    mkdir -p "$scratch/unpacked/$side"
    dpkg-deb -R "$scratch/$side"/*.deb "$scratch/unpacked/$side"
  done
  diff -r "$scratch/unpacked/first" "$scratch/unpacked/second" >&2 || true
  fail "two builds of one source gave two packages"
fi
echo "two builds, one package: $(basename "${first[0]}")"
