#!/usr/bin/env bash
# deps.sh LIST...: installs whichever Debian packages of scripts/packages-LIST.txt are missing (run: building
# and running the viewer; test: the tests, benchmarks and checks; web: building the web edition). Needs
# root, or nothing to do; the only place the scripts install packages.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
for list in "$@"; do
    while read -r p; do
        case "$p" in '' | '#'*) continue ;; esac
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done <"$here/packages-$list.txt"
done
# Node.js and npm for the browser tests, unless a Node.js with its npm is there already (Debian's npm
# package would clash with one installed from elsewhere)
if [[ " $* " == *" test "* ]] && ! command -v npm >/dev/null; then missing+=(nodejs npm); fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing ${missing[*]} (only once)" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
