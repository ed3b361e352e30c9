#!/usr/bin/env bash
# Installs the Debian packages in scripts/deps.txt (or the list file given) that are not installed yet.
# As root it calls apt-get directly, otherwise through sudo; without either it says what to run as root and fails.
# Installs nothing from anywhere else.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="${1:-$here/deps.txt}"
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$list" | tr -d ' \t')

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#wanted[@]} packages present"
  exit 0
fi

# Installing needs root: directly, or through a sudo that works for this user (it may ask for the password).
no_root() {
  echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
  echo "install-deps: installing them needs root, and $1." >&2
  echo "install-deps: run this as root (for example after 'su -'), then run this command again:" >&2
  echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
}
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif ! command -v sudo >/dev/null 2>&1; then
  no_root "sudo is not installed"
elif ! sudo -v; then
  no_root "sudo does not let this user run it"
else
  sudo_cmd=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
