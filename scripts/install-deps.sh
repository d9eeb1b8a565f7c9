#!/usr/bin/env bash
# Installs the Debian 12 packages Velkaro builds and runs with; does nothing when all are present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libglx-mesa0 xvfb xauth
  libbullet-dev libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev libtinygltf-dev libopenal-dev
  fonts-dejavu-core desktop-file-utils appstream libgtest-dev libgmock-dev libbenchmark-dev
  clang libfuzzer-14-dev libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
