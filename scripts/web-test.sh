#!/usr/bin/env bash
# The web page in a real browser: builds it (scripts/web.sh --build-only), serves it on this machine and
# plays a round in Debian's headless Chromium through touch and orientation events
# (tests/web/BrowserRound.mjs). Screenshots go to build/web/browser-round.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only
scripts/web-deps.sh chromium >/dev/null
port="${VELKARO_WEB_TEST_PORT:-18080}"
node scripts/web-serve.mjs build/web/page --host 127.0.0.1 --port "$port" >/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
node tests/web/BrowserRound.mjs "http://127.0.0.1:$port/" build/web/browser-round
