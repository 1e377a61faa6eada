# Shared part of the end-to-end scripts: a detached 80 x 25 tmux pane with UTF-8 on a
# private server. Before sourcing, a script sets `session` (the pane's name) and, when
# every step builds on the one before, `fail_fast=1`. It gets `binary` (absolute),
# `work` (a scratch directory removed at the end) and the helpers below.
# Exits 77 (skipped) when tmux is missing.

command -v tmux >/dev/null 2>&1 || { echo "tmux not installed: skipped"; exit 77; }
[ -x "$binary" ] || { echo "no program at $binary"; exit 1; }
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

export LANG=C.UTF-8
work=$(mktemp -d)
# Sound goes into WAV files, so every machine runs the program with the same device.
export WORTLUX_AUDIO="wav:$work/audio"
socket="$work/tmux.sock"
failures=0
: "${fail_fast:=0}"

# A program built with the sanitizers writes its reports into files: its standard error
# is the pane, and what it wrote there is gone with the pane. Any report fails the script.
sanitizer_logs="$work/sanitizer"
mkdir "$sanitizer_logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$sanitizer_logs/asan"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$sanitizer_logs/ubsan"

# Prints every sanitizer report written so far; false when there is one.
no_sanitizer_report() {
  found=0
  for log in "$sanitizer_logs"/*; do
    [ -e "$log" ] || continue
    echo "FAIL: sanitizer report $(basename "$log"):"
    cat "$log"
    found=1
  done
  rm -f "$sanitizer_logs"/*
  [ $found -eq 0 ]
}

cleanup() {
  status=$?
  tmux -S "$socket" kill-server >/dev/null 2>&1
  # The program ends on the hang-up; what it reports at its exit comes a moment later.
  sleep 0.3
  no_sanitizer_report || status=1
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP  # a test runner's timeout still takes the tmux server down

cat >"$work/tmux.conf" <<'CONF'
set -g remain-on-exit on
set -g default-terminal tmux-256color
set -g status off
set -sg escape-time 10
CONF

tm() { tmux -S "$socket" "$@"; }
screen() { tm capture-pane -p -t "$session"; }
screen_escapes() { tm capture-pane -e -p -t "$session"; }
# The screen with the lines above it: a resize while the program ran can push the
# shell's lines after the end into the history.
screen_and_history() { tm capture-pane -p -S -50 -t "$session"; }
keys() { tm send-keys -t "$session" "$@"; }
text() { tm send-keys -t "$session" -l -- "$1"; }
# Esc alone: waits so that the next key is not taken for an Alt combination.
escape() {
  keys Escape
  sleep 0.5
}

# Starts the pane with a shell command line.
# A machine busy with the rest of the suite may keep a new server from answering at once:
# a start is tried three times. The shell stays a moment after the command line, since
# tmux may lose the last lines a pane writes when its terminal closes right after them.
start_pane() {
  for attempt in 1 2 3; do
    tm kill-server >/dev/null 2>&1
    tm -u -f "$work/tmux.conf" new-session -d -x 80 -y 25 -s "$session" "$1; sleep 1" && return 0
    sleep 1
  done
  echo "tmux did not start"
  exit 1
}

# Starts the pane with the shell command line $1, which runs the program in the empty
# directory of a new box, and goes on to the box's first card: past the information
# window and the empty box's message to the card form waiting for the word.
start_new_box() {
  start_pane "$1; echo EXIT=\$?"
  wait_for 'Wortlux 2\.01' || fail "information window not shown"
  wait_for '^Mit einer \[Taste\] bestätigen' || fail "key hint of the information window"
  keys Enter
  wait_for 'keine Karte' || fail "no first-card message for the new box"
  keys Enter
  wait_for '^F1 Hilfe │ Strg-A Ascii' || fail "first card not asked for"
}

# Starts the program in the empty directory $1 and enters the first card of its new box
# with the word $2, and F10 to end the card, which leaves the desktop.
start_with_first_card() {
  start_new_box "cd '$1' && '$binary'"
  text "$2"
  keys Enter
  sleep 0.3
  keys F10
}

# A card with the word $1 and the first translation $2, once the form asks for a word;
# Esc ends the form and keeps both.
enter_card() {
  wait_for '^F1 Hilfe │ Strg-A Ascii' || fail "the card form did not ask for a word"
  text "$1"
  keys Enter
  text "$2"
  escape
}

fail() {
  echo "FAIL: $1"
  echo "--- screen:"
  screen
  echo "---"
  failures=$((failures + 1))
  [ "$fail_fast" -eq 1 ] && exit 1
  return 0
}

# Waits for the screen (or, with a second argument, the screen and its history) to match
# an extended regular expression: up to 30 seconds, as a machine busy with the rest of the
# suite (or a sanitizer build) may be slow; a match ends the wait at once.
wait_for() {
  i=0
  while [ $i -lt 300 ]; do
    if [ $# -gt 1 ]; then screen_and_history; else screen; fi | grep -Eq -- "$1" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

# The closing line of every script.
finish() {
  no_sanitizer_report || failures=$((failures + 1))
  [ $failures -eq 0 ] && echo "all checks passed"
  [ $failures -eq 0 ]
}
