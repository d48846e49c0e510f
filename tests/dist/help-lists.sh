# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the manual and completion checks: the lists a program's help
# (or a manual) gives, read from standard input, one item a line, sorted.

# A program's --help, answered without a display.
help_of() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$1" --help
}

# Every option named: -x and --long words, not the dashes inside a word.
option_words() {
  grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' | sed -E 's/^[^-]+//' | sort -u
}

# The commands of sorvanto-disc, from its lines "  sorvanto-disc NAME ...".
command_words() {
  sed -nE 's/^ +sorvanto-disc ([a-z]+)( .*)?$/\1/p' | sort -u
}

# The values of --sort, from "--sort a|b|c".
sort_values() {
  grep -oE -- '--sort [a-z]+(\|[a-z]+)+' | sed 's/^--sort //' | tr '|' '\n' | sort -u
}

# The line of sorvanto-disc's help that shows COMMAND's arguments.
command_usage() {
  grep -E "^ +sorvanto-disc $1( |$)"
}

# Compares two lists given as text: fails, naming WHAT, when they differ.
same_list() {
  local what=$1 expected=$2 actual=$3
  if [[ $expected != "$actual" ]]; then
    echo "$what differ:" >&2
    diff <(echo "$expected") <(echo "$actual") >&2
    return 1
  fi
}
