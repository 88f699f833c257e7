#!/bin/bash
# Runs two builds of Quillon side by side in tmux (80x25) on identical copies of one data
# folder, sends both the same keys and compares the screens (colours included) at every
# check, and the printer files at the end of each section. The clock, the date and the
# free-memory figure are left out of the comparison.
#
#   tools/tmux_compare.sh [--records N] [SECTION ...]
#   OLD=path/to/old/quillon NEW=path/to/new/quillon OUT=/tmp/tc_out TAG=b tools/tmux_compare.sh
# (TAG names the tmux sessions, so that two runs can go at once)
#
# With no sections every one runs. Prints "same" or "DIFF" for every check; the captures
# of each side and their diff stay under $OUT/<section>/.
set -u
HERE=$(cd "$(dirname "$0")/.." && pwd)
OLD=${OLD:?OLD must name the quillon binary to compare against}
NEW=${NEW:-$HERE/build/quillon}
GENBASE=${GENBASE:-$HERE/build/quillon_genbase}
OUT=${OUT:-/tmp/tc_out}
PAUSE=${PAUSE:-0.25}
RECORDS=0
if [ "${1:-}" = "--records" ]; then RECORDS=$2; shift 2; fi
DIFFS=0

master() {
  rm -rf "$OUT/master"; mkdir -p "$OUT"
  if [ "$RECORDS" -gt 0 ]; then "$GENBASE" "$OUT/master" --records "$RECORDS" >/dev/null
  else "$NEW" demo "$OUT/master" >/dev/null; fi
}

# start SECTION: fresh copies of the master folder, both programs started, up to the main screen.
start() {
  SEC=$1; N=0
  rm -rf "${OUT:?}/$SEC"
  for side in old new; do
    tmux kill-session -t "tc${TAG:-}_$side" 2>/dev/null
    rm -rf "$OUT/$SEC/$side"; mkdir -p "$OUT/$SEC/$side"
    cp -a "$OUT/master" "$OUT/$SEC/$side/d"
  done
  local bin
  for side in old new; do
    if [ $side = old ]; then bin=$OLD; else bin=$NEW; fi
    tmux new-session -d -s "tc${TAG:-}_$side" -x 80 -y 25 \
      "cd $OUT/$SEC/$side/d && QUILLON_SOUND=off QUILLON_PRINTER=$OUT/$SEC/$side/printer.txt TERM=xterm-256color $bin; sleep 100000"
  done
  sleep 3
  check start
  keys Space; sleep 2; check info
  keys Space; check main
}

keys() {
  local k
  for k in "$@"; do
    tmux send-keys -t tc${TAG:-}_old "$k"; tmux send-keys -t tc${TAG:-}_new "$k"; sleep "$PAUSE"
  done
}
text() { tmux send-keys -t tc${TAG:-}_old -l "$1"; tmux send-keys -t tc${TAG:-}_new -l "$1"; sleep "$PAUSE"; }

normal() {
  sed -E -e 's/[0-9]{1,2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' -e 's/[0-9]{2}-[0-9]{2}-[0-9]{4}/MM-DD-YYYY/g' \
    -e 's/Free Ram:[ 0-9,]*/Free Ram: N /g' -e 's/[0-9]{10,}/N/g' -e 's#/(old|new)/#/SIDE/#g' |
    # a pull-down over the main screen leaves the tail of the free-memory figure in row 21
    awk 'NR == 21 && /░/ { gsub(/[0-9][0-9][0-9][0-9]+/, "N") } { print }'
}

capture() {  # capture SIDE: the screen once it has stopped changing
  local a b i
  sleep 0.4
  a=$(tmux capture-pane -p -e -t "tc${TAG:-}_$1")
  for i in $(seq 1 30); do
    sleep 0.2; b=$(tmux capture-pane -p -e -t "tc${TAG:-}_$1")
    [ "$a" = "$b" ] && break; a=$b
  done
  printf '%s\n' "$a" | normal
}

check() {
  N=$((N + 1)); local name; name=$(printf '%02d_%s' $N "$1"); local d=$OUT/$SEC
  capture old > "$d/$name.old"; capture new > "$d/$name.new"
  if cmp -s "$d/$name.old" "$d/$name.new"; then echo "same  $SEC/$name"
  else DIFFS=$((DIFFS + 1)); echo "DIFF  $SEC/$name"
    diff "$d/$name.old" "$d/$name.new" > "$d/$name.diff"; fi
}

printer() {  # compare the printer files of the section
  local d=$OUT/$SEC
  for side in old new; do
    if [ -f "$d/$side/printer.txt" ]; then normal < "$d/$side/printer.txt" > "$d/printer.$side"
    else echo "(no printer file)" > "$d/printer.$side"; fi
  done
  if cmp -s "$d/printer.old" "$d/printer.new"; then echo "same  $SEC/printer ($(wc -c < "$d/printer.old") bytes)"
  else DIFFS=$((DIFFS + 1)); echo "DIFF  $SEC/printer"; diff "$d/printer.old" "$d/printer.new" > "$d/printer.diff"; fi
}

# the files of the data folders after the section (the lock and any temporary left out)
files() {
  local d=$OUT/$SEC
  if diff -rq -x quillon.lck -x '*.tmp??????' "$d/old/d" "$d/new/d" > "$d/files.diff"; then
    echo "same  $SEC/files"
  else DIFFS=$((DIFFS + 1)); echo "DIFF  $SEC/files"; sed 's/^/      /' "$d/files.diff"; fi
}

stop() {
  keys M-e Enter; sleep 0.3; keys y; sleep 1; check exit
  keys Space; sleep 1; check ended
  tmux kill-session -t tc${TAG:-}_old 2>/dev/null; tmux kill-session -t tc${TAG:-}_new 2>/dev/null
}

. "$HERE/tools/tmux_compare_sections.sh"

master
ALL=$(declare -F | awk '{print $3}' | grep '^section_' | sed 's/^section_//')
for s in ${@:-$ALL}; do "section_$s"; done
echo "differences: $DIFFS"
