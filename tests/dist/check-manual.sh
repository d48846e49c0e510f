#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

# check-manual.sh PROGRAM MANUAL: the manual renders without a warning of
# man or groff, and names exactly the options of PROGRAM --help (for
# sorvanto-disc also its commands, in the synopsis, and the values of --sort).
set -euo pipefail
program=$1 manual=$2
source "$(dirname "$0")/help-lists.sh"

for locale in C C.UTF-8; do
  warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
  if [[ -n $warnings ]]; then
    echo "$warnings" >&2
    echo "man --warnings -l $manual (LC_ALL=$locale) warned" >&2
    exit 1
  fi
done

help=$(help_of "$program")
# Wide enough that no line of the manual breaks inside a synopsis.
text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$manual")
synopsis=$(awk '/^[A-Z]/ { on = ($0 == "SYNOPSIS") } on' <<<"$text")

same_list "the options of --help and of the manual" "$(option_words <<<"$help")" "$(option_words <<<"$text")"
same_list "the commands of --help and of the manual's synopsis" \
  "$(command_words <<<"$help")" "$(command_words <<<"$synopsis")"
same_list "the --sort values of --help and of the manual" "$(sort_values <<<"$help")" "$(sort_values <<<"$text")"
echo "$manual renders cleanly and lists what $(basename "$program") --help lists"
