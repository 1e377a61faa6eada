#!/bin/sh
# End-to-end test of a program on the real terminal, inside a detached tmux session of
# 80 x 25 with UTF-8. Usage: tmux_e2e.sh demo|wortlux BINARY
#   demo:    the backend's demo program: glyphs, colours, keys, mouse, rounded corners,
#            a too-small window, SIGTERM and a crash signal
#   wortlux: the program, in a scratch directory: the desktop and footer; the first
#            run walks through the start-up windows to the menu, later runs end on
#            Alt-X, SIGTERM and SIGHUP with exit code 0 and the profile written
# Every check ends the pane's program state as the user would see it: "EXIT=<code>" and
# the terminal modes the shell gets back. Exit 77 (skipped) when tmux is missing.
set -u
mode=$1
binary=$2

session=e2e
. "$(dirname "$0")/tmux_lib.sh"
mkdir "$work/run"

# The pane runs the program, then reports how it ended and the terminal modes.
cat >"$work/pane.sh" <<'EOF'
#!/bin/sh
work=$1; shift
cd "$work/run" || exit 1
sh -c 'echo $$ >"$0/pid"; exec "$@"' "$work" "$@"
echo "EXIT=$?"
echo "TTY $(stty -a | tr ' ;' '\n\n' | grep -E '^-?(ixon|icrnl|echo|icanon|isig)$' | tr '\n' ' ')"
EOF

start() {
  rm -f "$work/pid"
  start_pane "sh '$work/pane.sh' '$work' '$binary' $*"
}

desktop_shown() {
  wait_for '^░{80}$' || return 1
  rows=$(screen | sed -n '2,24p' | grep -Ec '^░{80}$|^░+[┌└╭╰]')
  [ "$rows" -eq 23 ]
}

# The program ended with the code and left the terminal as it found it.
ended_restored() {
  wait_for "^EXIT=$1" history || { fail "no EXIT=$1"; return; }
  wait_for '^TTY ' history || { fail "no terminal modes reported"; return; }
  screen | grep -q '░' && fail "desktop still on screen after the end (alternate screen not left)"
  screen_and_history | grep '^TTY ' | grep -Eq -- '-(ixon|icrnl|echo|icanon|isig)' &&
    fail "terminal modes not restored"
}

case "$mode" in
  wortlux)
    # First run on an empty box: information window, notice, the first card.
    start
    wait_for '^░' || fail "no desktop"
    rows=$(screen | sed -n '2,24p' | grep -c '░')
    [ "$rows" -eq 23 ] || fail "░ missing on some of rows 2..24"
    keys Enter
    wait_for 'A C H T U N G' || fail "no notice on the empty box"
    keys Enter
    wait_for 'Vokabel\.' || fail "no card form for the first card"
    keys -l Haus
    keys Enter
    wait_for 'Vokabel\.+Haus' || fail "typed word not on the card"
    keys Escape
    wait_for '^ +Datei +Karte' || fail "no menu bar after the first card"
    keys M-x
    ended_restored 0

    # The box has a card now: the menu after the information window; Alt-X ends.
    start
    wait_for '^░' || fail "no desktop on the second run"
    keys Enter
    wait_for '^ +Datei +Karte' || fail "no menu bar on the second run"
    rows=$(screen | sed -n '2,24p' | grep -c '░')
    [ "$rows" -eq 23 ] || fail "░ missing on some of rows 2..24"
    screen | sed -n '25p' | grep -q '[[:alnum:]]' || fail "empty footer row"
    screen_escapes | sed -n '25p' | grep -q '48;5;248' || fail "footer row not in the footer colours"
    keys M-x
    ended_restored 0

    # SIGTERM and a hang-up end it as Alt-X does: exit code 0, the terminal back, the
    # box closed and the profile written.
    for sig in TERM HUP; do
      rm -f "$work/run/WORTLUX.PRO"
      start
      wait_for '^░' || fail "no desktop before SIG$sig"
      keys Enter
      wait_for '^ +Datei +Karte' || fail "no menu bar before SIG$sig"
      kill -"$sig" "$(cat "$work/pid")"
      ended_restored 0
      grep -q '^.WORKFILE:WORTLUX' "$work/run/WORTLUX.PRO" || fail "no profile after SIG$sig"
      [ -e "$work/run/WORTLUX.OPN" ] && fail "the box is not closed after SIG$sig"
    done
    ;;
  demo)
    start
    desktop_shown || fail "desktop of 23 rows of ░ not shown"
    screen | sed -n 3p | grep -q '░┌──┐░' || fail "frame glyphs"
    # DOS 9 on 1 as the nearest colours of 256.
    screen_escapes | sed -n 2p | grep -q '38;5;63' || fail "foreground 9 (bright blue)"
    screen_escapes | sed -n 2p | grep -q '48;5;19' || fail "background 1 (blue)"
    keys F1 C-Left M-F8 C-s Ä Escape
    sleep 0.3
    keys M-1 BSpace Enter C-j F10 S-F10 C-PageUp
    wait_for '^Tasten: 187 243 239 19 142 27 M1 8 13 10 196 221 254$' || fail "keys decoded"
    keys -l "$(printf '\033[<0;5;6M')"
    wait_for 'Maus: 5,6 L' || fail "mouse press"
    keys -l "$(printf '\033[<0;5;6m\033[<35;70;20M')"
    wait_for 'Maus: 70,20$' || fail "mouse release and motion"
    # A window too small for 80 x 25 shows why; the screen comes back whole.
    tm resize-window -t "$session" -x 60 -y 20
    wait_for 'Das Terminal ist zu klein' || fail "too-small message"
    tm resize-window -t "$session" -x 80 -y 25
    desktop_shown || fail "desktop not redrawn after the resize"
    keys M-x
    ended_restored 0

    start --rounded
    wait_for '░╭──╮░' || fail "rounded corners"
    wait_for '░╰──╯░' || fail "rounded corners below"
    kill -TERM "$(cat "$work/pid")"
    ended_restored 0

    start
    desktop_shown || fail "desktop before the crash"
    kill -SEGV "$(cat "$work/pid")"
    ended_restored 139
    ;;
  *)
    echo "usage: $0 demo|wortlux BINARY"
    exit 2
    ;;
esac

finish
