#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine.
set -euo pipefail
# planetblupi-music-midi: real MIDI files for the player's tests (with the
# small sound font that satisfies its dependency). fonts-urw-base35: the
# dialogs' sans face. locales: the German locale, whose decimal comma the
# number formatting must ignore.
packages=(build-essential clang-format cmake ninja-build pkg-config clang libclang-rt-14-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libcairo2-dev libx11-dev libfltk1.3-dev libasound2-dev libasound2-plugins libjack-jackd2-dev libsndfile1-dev
          jackd2 xvfb xauth xdotool imagemagick x11-utils amsynth dpf-plugins-vst
          planetblupi-music-midi timgm6mb-soundfont fonts-urw-base35 locales)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Generated once here, not by the tests: the locale tests only select it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
