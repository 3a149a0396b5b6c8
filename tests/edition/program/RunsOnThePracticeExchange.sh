#!/usr/bin/env bash
# usage: RunsOnThePracticeExchange.sh PROGRAM_FOLDER
# The terminal, started as a user starts it, logs on to the practice exchange, shows rows that move, and quits when
# asked without an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
# shellcheck source=scripts/lib/practice.sh
source "$root/scripts/lib/practice.sh"

bin=${1:?the folder of the built programs}
scratch=$(mktemp -d)
trap clean_up EXIT
practice_home=$scratch/home
wait_seconds=120 # Also with the sanitizers.
export LSAN_OPTIONS=suppressions=$root/tests/edition/program/SystemLeaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}

# The part of the screen below the menu and above the status bar, whose clock ticks by itself.
picture_of_desktop() {
  import -window root -crop 1440x760+0+60 +repage "$scratch/$1.png"
}

start_display
start_simulator --rate 200
write_settings '<options><ConfirmQuit>0</ConfirmQuit></options>'
start_terminal
await_session

await test "$(xdotool getwindowname "$window")" != "" || fail "The window has no caption."
# The password of the command line is read once and blanked where every user of the computer could read it.
tr '\0' '\n' <"/proc/$terminal/cmdline" | grep -qxF -- "$password" && fail "The password stays in the arguments."
# The tables come in a while after the logon; the desktop is compared with itself once it shows them.
shows_tables() {
  picture_of_desktop before
  (($(identify -format %k "$scratch/before.png") > 100))
}
await shows_tables || fail "The desktop shows no tables ($(identify -format %k "$scratch/before.png") colours)."
# Rows move within seconds; a loaded machine may take longer to paint them.
moved() {
  picture_of_desktop after
  # The count of changed pixels, which reads "1.0944e+06" once it is large.
  changed=$(compare -metric AE "$scratch/before.png" "$scratch/after.png" null: 2>&1 || true)
  awk -v count="${changed%% *}" 'BEGIN { exit !(count + 0 > 0) }'
}
wait_seconds=60 await moved || fail "Nothing on the desktop moved."

xdotool key --window "$window" alt+s x
status=0
wait_seconds=60 await bash -c "! kill -0 $terminal 2>/dev/null" || fail "The terminal didn't quit."
wait "$terminal" || status=$?
((status == 0)) || fail "The terminal ended with status $status."
