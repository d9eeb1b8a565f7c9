#!/usr/bin/env bash
# Prepares what the web build needs beyond the desktop's packages: Debian's Emscripten (and the acorn
# module its JS optimiser loads), and Bullet's source from Debian's source package, unpacked into a cache
# folder that outlives build folders. Prints the Bullet source folder. Quiet when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten node-acorn dpkg-dev xz-utils "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cache="${VELKARO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkaro-web}"
source_dir="$cache/bullet3-3.24"
if [ ! -f "$source_dir/src/btBulletDynamicsCommon.h" ]; then
  # apt-get source needs a deb-src entry; bookworm main is where the desktop's libbullet-dev comes from.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/velkaro-deb-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  download="$cache/download"
  rm -rf "$download" && mkdir -p "$download"
  (cd "$download" && apt-get source --download-only -qq bullet=3.24+dfsg-2 >/dev/null 2>&1 ||
     apt-get source --download-only -qq bullet >/dev/null)
  tarball=$(ls "$download"/bullet_3.24*.orig.tar.* | head -n 1)
  rm -rf "$source_dir.partial" && mkdir -p "$source_dir.partial"
  tar -xf "$tarball" -C "$source_dir.partial" --strip-components=1 \
    --wildcards --no-wildcards-match-slash '*/src/LinearMath' '*/src/BulletCollision' '*/src/BulletDynamics' '*/src/*.h'
  mv "$source_dir.partial" "$source_dir"
  rm -rf "$download"
fi
echo "$source_dir"
