#!/usr/bin/env bash
# Builds the web page (build/web/page) and serves it:
#   scripts/web.sh                 http://127.0.0.1:8080/ on this machine
#   scripts/web.sh --https         https on every address of this machine, with a self-signed
#                                  certificate, so a phone on the same network can open it (browsers give
#                                  the motion sensors only to secure pages)
#   scripts/web.sh --build-only    builds and stops
# Installs the Debian packages that are missing first (with sudo when not run as root).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve https=0 port="${VELKARO_WEB_PORT:-8080}"
for arg in "$@"; do
  case "$arg" in
    --https) https=1 ;;
    --build-only) mode=build ;;
    *) echo "usage: scripts/web.sh [--https] [--build-only]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh
extra=()
[ "$https" -eq 1 ] && extra+=(openssl)
bullet="$(scripts/web-deps.sh "${extra[@]}")"
# Emscripten's JS optimiser loads acorn from Debian's shared Node.js modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export VELKARO_WEB_BULLET_SOURCE="$bullet"
emcmake cmake --preset web >/dev/null
cmake --build build/web
[ "$mode" = build ] && exit 0

if [ "$https" -eq 0 ]; then
  exec node scripts/web-serve.mjs build/web/page --host 127.0.0.1 --port "$port"
fi
tls="${VELKARO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkaro-web}/tls"
mkdir -p "$tls"
addresses=$(hostname -I 2>/dev/null || true)
if [ ! -f "$tls/cert.pem" ] || [ "$(cat "$tls/addresses" 2>/dev/null)" != "$addresses" ]; then
  names="DNS:localhost,IP:127.0.0.1"
  for a in $addresses; do names="$names,IP:$a"; done
  openssl req -x509 -newkey rsa:2048 -nodes -days 825 -subj "/CN=Velkaro on this machine" \
    -addext "subjectAltName=$names" -keyout "$tls/key.pem" -out "$tls/cert.pem" 2>/dev/null
  echo "$addresses" > "$tls/addresses"
fi
for a in $addresses; do echo "On the phone (same network): https://$a:$port/ (accept the certificate warning once)"; done
exec node scripts/web-serve.mjs build/web/page --host 0.0.0.0 --port "$port" --https "$tls/key.pem" "$tls/cert.pem"
