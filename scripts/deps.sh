#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs (skipped when present).
set -euo pipefail
pkgs=(build-essential cmake libgtest-dev libgmock-dev libeigen3-dev libbenchmark-dev)
# The engine's eigen analysis of large systems loads OpenBLAS (LAPACK with
# the optimised BLAS) when it runs; the tests compare it with the system's
# LAPACK.
pkgs+=(libopenblas0-pthread liblapack3)
# The readers' fuzz target (scripts/fuzz.sh): clang with libFuzzer and the
# sanitizer run-times.
pkgs+=(clang libclang-rt-14-dev)
# The viewer: wxWidgets with its GL canvas, Mesa GL and GLU, freeglut, FreeType
# and the DejaVu fonts for the scene's text.
pkgs+=(libwxgtk3.2-dev libgl1-mesa-dev libgl1-mesa-dri libglu1-mesa-dev freeglut3-dev libx11-dev
  libfreetype-dev fonts-dejavu-core)
# The viewer's tests: an X server of their own, and the image, movie and print checkers.
pkgs+=(xvfb xauth imagemagick ffmpeg poppler-utils ghostscript xclip)
# Real pointer input for the main view's mouse tests.
pkgs+=(xdotool)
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
