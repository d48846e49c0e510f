#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

# check-completion.sh COMPLETIONS SORVANTO SORVANTO_DISC SCRATCH: loads
# bash-completion and our completions from the folder COMPLETIONS, completes
# command lines in a scratch folder of files and folders as bash does on Tab,
# and compares what is offered with what each line expects. The commands,
# options and --sort values offered are those the programs' --help lists.
set -euo pipefail
completions=$1 scratch=$4
source "$(dirname "$0")/help-lists.sh"
help=$(help_of "$3")
sorvanto_help=$(help_of "$2")
source "$(pkg-config --variable=completionsdir bash-completion)/../bash_completion"
source "$completions/sorvanto"
source "$completions/sorvanto-disc"
set +e +u  # as in an interactive shell: the completions run under its options

rm -rf "$scratch"
mkdir -p "$scratch/disc" "$scratch/other" "$scratch/source"
touch "$scratch/disc/DBFile" "$scratch/image.iso" "$scratch/IMAGE2.CUE" "$scratch/track.bin" \
  "$scratch/notes.txt" "$scratch/titles.json" "$scratch/source/titles.json"
cd "$scratch"

# What bash offers at the end of LINE, sorted, one line: the words of the
# line as readline splits them, then the function that `complete` names.
offered() {
  local line=$1
  COMP_LINE=$line COMP_POINT=${#line} COMP_TYPE=9 COMP_KEY=9
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  local completion function
  completion=$(complete -p "${COMP_WORDS[0]}") || { echo "no completion for ${COMP_WORDS[0]}"; return; }
  function=$(sed -nE 's/.* -F ([^ ]+) .*/\1/p' <<<"$completion")
  COMPREPLY=()
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | paste -sd ' '
}

find_options=$(command_usage find <<<"$help" | option_words | paste -sd ' ')
all_of() { tr ' ' '\n' | sort | paste -sd ' '; }

failures=0
expect() {
  local line=$1 expected actual
  expected=$(all_of <<<"$2")
  actual=$(offered "$line")
  if [[ $actual != "$expected" ]]; then
    echo "'$line<Tab>' offered: $actual" >&2
    echo "  expected: $expected" >&2
    failures=$((failures + 1))
  fi
}

files='disc image.iso IMAGE2.CUE track.bin notes.txt titles.json other source'
folders='disc other source'
# From --help: the commands and the tool's own options; find's options.
expect 'sorvanto-disc ' "$(command_words <<<"$help" | paste -sd ' ') $(grep -v '^ *sorvanto-disc [a-z]' <<<"$help" | option_words | paste -sd ' ')"
expect 'sorvanto-disc sc' 'scramble'
expect 'sorvanto-disc --v' '--version'
expect 'sorvanto-disc dump ' "$files"
expect 'sorvanto-disc dump disc/' 'disc/DBFile'
expect 'sorvanto-disc dump DBFile ' ''
expect 'sorvanto-disc find ' "$files"
expect 'sorvanto-disc find -' "$find_options"
expect 'sorvanto-disc find disc/DBFile ' "$find_options"
expect 'sorvanto-disc find --sort ' "$(sort_values <<<"$help" | paste -sd ' ')"
expect 'sorvanto-disc find --sort p' 'platform price'
expect 'sorvanto-disc find --keyword ' ''
expect 'sorvanto-disc find --genre 3 --video --' "$(tr ' ' '\n' <<<"$find_options" | grep -vxE -- '--genre|--video' | paste -sd ' ')"
expect 'sorvanto-disc find --genre 3 ' "$files"
expect 'sorvanto-disc build ' "titles.json $folders"
expect 'sorvanto-disc build source/' 'source/titles.json'
expect 'sorvanto-disc build titles.json ' "$folders"
expect 'sorvanto-disc build titles.json out ' ''
expect 'sorvanto-disc image ' "$folders"
expect 'sorvanto-disc image disc ' "$folders image.iso"
expect 'sorvanto-disc image disc out.iso ' ''
expect 'sorvanto-disc check ' "$folders image.iso IMAGE2.CUE track.bin"
expect 'sorvanto-disc check disc ' ''
expect 'sorvanto-disc scramble ' "$files"
expect 'sorvanto-disc unscramble notes.txt ' "$files"
expect 'sorvanto-disc unscramble notes.txt out ' ''
# sorvanto: one disc, a folder or an image; its options from --help.
expect 'sorvanto ' "$folders image.iso IMAGE2.CUE track.bin"
expect 'sorvanto i' 'image.iso'
expect 'sorvanto -' "$(option_words <<<"$sorvanto_help" | paste -sd ' ')"
expect 'sorvanto disc ' ''
expect 'sorvanto --version ' "$folders image.iso IMAGE2.CUE track.bin"
expect 'sorvanto -- ' "$folders image.iso IMAGE2.CUE track.bin"

((failures == 0)) || { echo "$failures completions differ" >&2; exit 1; }
echo "every line completes as expected"
