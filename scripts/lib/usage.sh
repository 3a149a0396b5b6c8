# Answers -h and --help with the usage that the calling script's first comment gives, and ends it there, before it
# builds, installs or changes anything.
if [[ ${1-} == -h || ${1-} == --help ]]; then
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
  exit 0
fi
