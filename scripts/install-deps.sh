#!/usr/bin/env bash
# Installs the Debian packages brickshot builds and tests with; does nothing when all are present.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/toolchain.sh"
source "$(dirname "${BASH_SOURCE[0]}")/apt_wait.sh"

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libbenchmark-dev libcpp-httplib-dev
  libfontconfig-dev libx11-dev fonts-wqy-microhei
  $(toolchain_packages)
  xvfb xauth ca-certificates
  # the Debian package: icons, manual page, and its checks
  librsvg2-bin help2man lintian desktop-file-utils appstream
  # the Android bridge's test in a Java VM
  default-jdk-headless
)

missing=()
for package in "${packages[@]}"; do
  # A removed package can linger in dpkg's database with its config files, so read its status.
  if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed$'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not root and sudo is missing; install these as root: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

apt_wait "${as_root[@]}" -- update
apt_wait "${as_root[@]}" -- install -y --no-install-recommends "${missing[@]}"
