#!/usr/bin/env bash
# setup.sh [program]: installs what the build and the tests need on a Debian
# 12 machine; with "program", only what building and running the organ and
# standhost need.
set -euo pipefail
# The dialogs' sans face is fonts-urw-base35.
packages=(build-essential cmake ninja-build pkg-config
          libcairo2-dev libx11-dev libfltk1.3-dev libasound2-dev libjack-jackd2-dev fonts-urw-base35)
if [ "${1:-}" != program ]; then
  # planetblupi-music-midi: real MIDI files for the player's tests (with the
  # small sound font that satisfies its dependency). locales: the German
  # locale, whose decimal comma the number formatting must ignore.
  # libgtk2.0-0 and libgtk-3-0: both GTKs, as a desktop has them, for the
  # file chooser's tests (the program itself needs neither). The desktop's
  # sound server that the sound ports' tests start: PipeWire with its ALSA
  # and JACK plug-ins, its session manager and a session bus. sox: a reader
  # of WAV files other than our own, that warns of a header it finds
  # wanting.
  packages+=(clang-format clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
             libasound2-plugins libsndfile1-dev jackd2 xvfb xauth xdotool imagemagick x11-utils amsynth dpf-plugins-vst
             planetblupi-music-midi timgm6mb-soundfont locales libgtk2.0-0 libgtk-3-0
             pipewire pipewire-alsa pipewire-jack wireplumber dbus sox)
fi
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
if [ "${1:-}" != program ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
