#!/usr/bin/env bash
# Each script of the tree answers --help with its usage and does nothing else: it builds, installs, formats and starts
# nothing, as its tools, stood in for here, would tell.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/tools"
# dpkg-query finds no package, so that the set-up would install them all.
for tool in cmake ctest ninja clang-format-19 apt-get sudo dpkg-query salvent-simulator Xvfb; do
  printf '#!/bin/sh\necho %s >>"%s/called"\nexit 1\n' "$tool" "$scratch" >"$scratch/tools/$tool"
  chmod +x "$scratch/tools/$tool"
done

failed=0
for script in scripts/run scripts/test scripts/build scripts/bench scripts/fuzz scripts/format scripts/setup .ci/run; do
  for option in --help -h; do
    rm -f "$scratch/called"
    if ! usage=$(cd "$scratch" && HOME=$scratch PATH=$scratch/tools:$PATH DISPLAY='' "$root/$script" "$option" 2>&1); then
      echo "$script $option failed: $usage" >&2
      failed=1
    elif [[ -s $scratch/called ]]; then
      echo "$script $option ran $(tr '\n' ' ' <"$scratch/called")" >&2
      failed=1
    elif [[ $usage != *[a-z]* || $usage == *'#'* ]]; then
      echo "$script $option gave no usage: $usage" >&2
      failed=1
    fi
  done
done
exit "$failed"
