#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The source configured with -DBUILD_TESTING=OFF, as a distribution builds
# the programs and the package: no test, benchmark or fuzz target, and
# nothing that links the test or benchmark libraries.
#
#   check-no-testing.sh SOURCE SCRATCH
set -euo pipefail
source=$1
scratch=$2
rm -rf "$scratch"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$source" -B "$scratch" -G Ninja -DBUILD_TESTING=OFF > "$scratch.log" 2>&1 \
  || { cat "$scratch.log" >&2; rm -f "$scratch.log"; fail "the configuration failed"; }
rm -f "$scratch.log"
tests=$(ctest --test-dir "$scratch" -N | sed -n 's/^Total Tests: //p')
[[ $tests == 0 ]] || fail "$tests tests are configured"
targets=$(ninja -C "$scratch" -t targets all | sed -n 's/^\([^:]*\): .*/\1/p')
for program in sorvanto sorvanto-gui.so sorvanto-disc sorvanto-disc-check; do
  grep -qx "$program" <<< "$targets" || fail "the program $program is not built"
done
if grep -E '(^|/)(sorvanto[-_][a-z_-]*tests|sorvanto-bench|sorvanto-list-bench|fuzz_[a-z_]*)$' <<< "$targets"; then
  fail "test, benchmark or fuzz targets are built"
fi
if grep -qiE 'libgtest|libgmock|libbenchmark' "$scratch/build.ninja"; then
  fail "the build links the test or benchmark libraries"
fi
echo "check-no-testing: the programs alone, with no test library"
