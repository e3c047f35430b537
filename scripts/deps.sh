#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs (skipped when present).
set -euo pipefail
pkgs=(build-essential cmake libgtest-dev libgmock-dev libeigen3-dev libbenchmark-dev liblapack-dev libopenblas-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
