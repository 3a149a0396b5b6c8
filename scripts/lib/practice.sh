# The practice exchange and a terminal logged on to it, for scripts/run and the test of the program.
# The caller sets `bin` (the folder of built programs), `scratch` (a folder that goes at the end) and `practice_home`,
# and may set `user`, the practice user to log on as (TRADER unless set), and `language`, the terminal's language.

fail() {
  echo "$*" >&2
  exit 1
}

# Runs the command until it succeeds, for up to `wait_seconds` (20 unless set).
await() {
  local tries=$((${wait_seconds:-20} * 10))
  for ((try = 0; try < tries; ++try)); do
    "$@" && return
    sleep 0.1
  done
  return 1
}

# Ends what the caller started in the background, and its scratch folder.
clean_up() {
  local running
  # The terminal first, so that it doesn't see its display go.
  if [[ -n ${terminal-} ]]; then
    kill "$terminal" 2>/dev/null || true
    wait "$terminal" 2>/dev/null || true
  fi
  running=$(jobs -pr)
  # shellcheck disable=SC2086
  [[ -z $running ]] || kill $running 2>/dev/null || true
  wait
  rm -rf "$scratch"
}

# The password of a practice user of simulator/data/members.txt, or nothing for a user who isn't one.
password_of() {
  awk -v user="$1" '
    /^rows USERS/ { users = 1; next }
    users && !/^ / { users = 0 }
    users && $1 == user { print $2 }
  ' "$root/simulator/data/members.txt"
}

# Checks `user` and sets `password` to the user's.
choose_user() {
  user=${user:-TRADER}
  password=$(password_of "$user")
  [[ -n $password ]] || fail "$user is not a practice user; simulator/data/members.txt lists them."
}

# A colleague of the firm trades beside the user: the manager, or the trader when the user is the manager.
start_simulator() {
  local colleague=MANAGER
  [[ ${user:-TRADER} != MANAGER ]] || colleague=TRADER
  "$bin/salvent-simulator" --tls-only "$scratch/simulator.pem" --colleague "$colleague" "$@" >"$scratch/ports" &
  await grep -qs '^algo' "$scratch/ports" || fail "The simulator didn't start."
}

# Whether the practice user is one of the users of that table of the simulator's data, such as RFS_USERS in rfs.txt.
listed_in() {
  awk -v table="$1" -v user="${user:-TRADER}" '
    $1 == "rows" && $2 == table { rows = 1; getline; next }
    rows && !/^ / { rows = 0 }
    rows && $1 == user { found = 1 }
    END { exit !found }
  ' "$root/simulator/data/$2"
}

# The session of a system that knows the user; a role that has none of it gets none.
session_of() {
  if listed_in "$3" "$4"; then
    echo "<$1 Enabled=\"1\"><bridge encrypt=\"OpenSSL\">$(gateway_of "$2")<server>PRACTICE</server></bridge></$1>"
  fi
}

gateway_of() {
  echo "<hosts>127.0.0.1:$(sed -n "s/^$1 //p" "$scratch/ports")</hosts>"
}

# The options with `language` as the terminal's language, in place of the one they name. The element goes alone, for
# it may share its line with the options' opening tag.
with_language() {
  local options
  options=$(sed -e 's|<Language>[^<]*</Language>||' -e 's|<options/>|<options></options>|' <<<"$1")
  if grep -q '<options>' <<<"$options"; then
    sed "s|<options>|&<Language>$language</Language>|" <<<"$options"
  else
    echo "<options><Language>$language</Language></options>$options"
  fi
}

# The options and the window's place in a config file, each line once. The options may open and close on one line, as
# with_language writes them, so the range ends on the line that closes them, which may be the line that opens them.
kept_options() {
  awk '/<options>/ { inside = 1 } inside || /<Bounds / { print } /<\/options>/ { inside = 0 }' "$1"
}

# The ports differ from run to run. The user's options, profile, desktops and the window's place stay; `options` is the
# first start's, and a first start chooses the boards of the order book, the negotiated deals, the transfers and the deals
# over the counter. The practice firm's role file lets its managers settle trades by clearing reports.
write_settings() {
  local folder=$practice_home/KELMA/Salvent options=${1-}
  local profile=$folder/Profiles/${user:-TRADER}/profile.xml
  mkdir -p "$(dirname "$profile")"
  cp "$root/scripts/lib/PracticeRoles.xml" "$folder/UserRoles.xml"
  [[ -f $profile ]] || echo '<profile><Boards><Board>DVNQ</Board><Board>CNGD</Board><Board>TRAN</Board><Board>OTCT</Board><Board>OTCF</Board></Boards></profile>' >"$profile"
  [[ ! -f $folder/config.xml ]] || options=$(kept_options "$folder/config.xml")
  [[ -z ${language-} ]] || options=$(with_language "$options")
  # Every session asks for TLS only, so that a gateway without it is refused rather than given the password in the
  # clear. The request-for-stream and algo sessions are those of the users whom their systems know.
  cat >"$folder/config.xml" <<END
<config>
  $options
  <network name="Practice" active="1">
    <bridge active="1" confirmconnection="0" encrypt="OpenSSL">$(gateway_of trading)</bridge>
    <risk><bridge encrypt="OpenSSL">$(gateway_of clearing)<server>PRACTICE</server></bridge></risk>
    $(session_of RFS rfs RFS_USERS rfs.txt)
    $(session_of ALGO algo ALGO_USERS twap.txt)
  </network>
</config>
END
}

start_terminal() {
  choose_user
  XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority} HOME=$practice_home \
    SSL_CERT_FILE=$scratch/simulator.pem "$bin/salvent" -nss -noselectboards -user "$user" -password "$password" "$@" &
  terminal=$!
}

# The virtual screen is `screen_size` wide and high: 1440x900 unless set.
start_display() {
  screen_size=${screen_size:-1440x900}
  Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$scratch/display" 2>/dev/null &
  await test -s "$scratch/display" || fail "The virtual display didn't start."
  DISPLAY=:$(<"$scratch/display")
  export DISPLAY QT_QPA_PLATFORM=xcb
}

# Fills the screen with the terminal once its session is open: the caption then says what data the session has.
await_session() {
  await xdotool search --onlyvisible --name 'Salvent.*\[' >"$scratch/window" || fail "The terminal didn't log on."
  window=$(head -1 "$scratch/window")
  xdotool windowmove "$window" 0 0 windowsize "$window" 100% 100% windowfocus "$window" \
    mousemove $((${screen_size%%x*} - 1)) 0
}
