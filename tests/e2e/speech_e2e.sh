#!/bin/sh
# End-to-end run of the pronunciation samples in a detached 80 x 25 tmux pane, with the
# WAV sink as the sound device: a sample recorded with Alt-F9 from the sink's input file,
# played with F9 (also in a training run, while the answer is typed), deleted with
# Alt-F8; a start without any sound device shows the driver box.
# Usage: speech_e2e.sh BINARY. Exit 77 (skipped) when tmux is missing.
set -u
binary=$1

session=speech
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"
box="$work/box"
audio="$work/audio"
mkdir "$box" "$audio"

# The microphone: one second of a steady level, 8000 Hz, 8 bits, mono.
{
  printf 'RIFF\144\037\000\000WAVEfmt \020\000\000\000\001\000\001\000'
  printf '\100\037\000\000\100\037\000\000\001\000\010\000data\100\037\000\000'
  head -c 8000 /dev/zero | tr '\000' '\240'
} >"$audio/input.wav"

size() { wc -c <"$1" | tr -d ' '; }

# ---- A new box with one card ----
start_new_box "cd '$box' && '$binary'"
text "Haus"
keys Enter
text "house"
escape
wait_for '│ WORTLUX +1/0' || fail "the card was not counted"

# ---- Alt-F9: the name in the card form, the start key, one second of recording ----
keys M-F9
wait_for '^Name der VOC-Datei für die Aufnahme eingeben\.' || fail "no footer for the name"
text "haus"
keys Enter
wait_for 'Aufnahmestart mit Taste' || fail "no start message"
keys Enter
wait_for '^Aufnahme der Vokabel\.\.\. +│ Taste = Stop$' || fail "no recording footer"
wait_for 'Soundblaster[Hh][Aa][Uu][Ss] +\.VOC' || fail "the name is not in the card"
i=0
while [ ! -f "$box/HAUS.VOC" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
[ -f "$box/HAUS.VOC" ] || fail "no HAUS.VOC written"
# Header, one block of 11000 samples (a second at the recording rate), end mark.
[ "$(size "$box/HAUS.VOC")" -eq 11033 ] || fail "HAUS.VOC has $(size "$box/HAUS.VOC") bytes"
# The beeps before and after: 100 ms at 22050 Hz each.
[ "$(size "$audio/0001.wav")" -eq 2249 ] || fail "no beep before the recording"
[ "$(size "$audio/0002.wav")" -eq 2249 ] || fail "no beep after the recording"

# ---- F9 plays it on the sound card: 500 bytes less at either end ----
keys F9
wait_for '^Ausgabe der Vokabel\.\.\. │ Taste = Stop' || fail "no playback footer"
wait_for '^ Dateioperationen' || fail "the footer did not come back after playing"
[ "$(size "$audio/0003.wav")" -eq 10044 ] || fail "the played sound is not the trimmed sample"

# ---- Training: the sample at the first attempt, and F9 while the answer is typed ----
keys F5
wait_for 'Keine Art\./Inf\. vorhanden' || fail "no notice about the empty article list"
keys Enter
wait_for '^ 1\. Versuch von 3 │ F9 ' || fail "no F9 in the attempt footer"
[ "$(size "$audio/0004.wav")" -eq 10044 ] || fail "the sample did not play at the first attempt"
text "Ha"
keys F9
wait_for '^Ausgabe der Vokabel\.\.\. │ Taste = Stop' || fail "F9 in the answer field did not play"
wait_for '^ 1\. Versuch von 3 │ F9 ' || fail "the answer field did not go on after F9"
[ "$(size "$audio/0005.wav")" -eq 10044 ] || fail "F9 in the answer field played no sample"
text "us"
keys Enter
wait_for '^√ │ ' || fail "the answer typed around F9 was not taken whole"
keys Enter
wait_for 'Das Training ist beendet\.' || fail "no end message"
keys Enter
wait_for '►Training starten\.\.\. +F5 +◄' || fail "the Lernen menu did not come back after training"
keys Escape
sleep 0.5

# ---- Alt-F8 deletes the file after the question ----
keys M-F8
wait_for 'Datei "HAUS\.VOC" löschen\?' || fail "no delete question"
keys j
wait_for 'Soundblaster {8}\.VOC' || fail "the name is still in the card"
[ ! -f "$box/HAUS.VOC" ] || fail "HAUS.VOC was not deleted"
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"

# ---- No sound wanted: not a word about sound, then the run goes on ----
start_pane "cd '$box' && WORTLUX_AUDIO=none '$binary'; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown at start"
screen | grep -q 'Tonausgabe\|CT-VOICE' && fail "a sound message with WORTLUX_AUDIO=none"
keys Enter
keys F9
wait_for 'Es ist keine Sample-Datei angegeben' || fail "F9 on a card without samples"
keys Enter
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X without sound did not end the program with 0"

# ---- The sound card asked for, none there: the box says so once, in Linux terms ----
start_pane "cd '$box' && env -u WORTLUX_AUDIO '$binary'; echo EXIT=\$?"
wait_for 'Es konnte keine Tonausgabe geöffnet werden!|^Mit einer \[Taste\] bestätigen' ||
  fail "neither the sound box nor the information window at start"
if screen | grep -q 'Es konnte keine Tonausgabe'; then
  screen | grep -q 'WORTLUX_AUDIO=none' || fail "the box does not say how to silence it"
  screen | grep -q 'CT-VOICE\|INSTDRV\|SB-Handbuch' && fail "the box names the DOS driver"
  keys Enter
  wait_for '^Mit einer \[Taste\] bestätigen' || fail "information window not shown after the box"
else
  echo "note: this machine has a sound device; the no-device box was not seen"
fi
keys Enter
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"

finish
