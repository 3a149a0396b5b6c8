#!/usr/bin/env bash
# The options that scripts/run writes for a language stay whole however often it starts, as they are written and as the
# terminal writes them back with its own options and the window's place, and are read back alone from a config file.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
# shellcheck source=scripts/lib/practice.sh
source "$root/scripts/lib/practice.sh"

# Fails unless the options hold one options element that names the language once.
expect_whole() {
  local opened closed named
  opened=$(grep -o '<options>' <<<"$1" | wc -l)
  closed=$(grep -o '</options>' <<<"$1" | wc -l)
  named=$(grep -o "<Language>$language</Language>" <<<"$1" | wc -l)
  ((opened == 1 && closed == 1 && named == 1)) || fail "Damaged options after $2: $1"
}

language=Russian
first=$(with_language "")
expect_whole "$first" "the first start"
expect_whole "$(with_language "$first")" "the second start"
saved='<Bounds x="0" y="0" w="1440" h="900" />
  <options><Language>English</Language>
    <LastUser>TRADER</LastUser>
  </options>'
expect_whole "$(with_language "$saved")" "a start after the terminal had written its options"
expect_whole "$(with_language '<options/>')" "a start on empty options"

# A start that the terminal didn't outlive leaves the config as it was written, options on one line before the network.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '<config>\n  %s\n  <network name="Practice" active="1">\n  </network>\n</config>\n' "$first" >"$scratch/config.xml"
kept=$(kept_options "$scratch/config.xml")
expect_whole "$kept" "reading a config that a start wrote"
[[ $kept != *network* ]] || fail "The network was kept with the options: $kept"
