#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 (as root). Idempotent: when every
# package is present it only checks and returns.
set -euo pipefail

packages=(
  cmake make g++ g++-multilib libeigen3-dev
  libgtest-dev:i386 libbenchmark-dev:i386
  octave:i386
  binutils file
  gnuplot-nox fonts-freefont-otf
  clang libclang-rt-14-dev lib32asan8 lib32ubsan1
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}; run 'make deps' as root" >&2
  exit 1
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
