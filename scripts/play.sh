#!/usr/bin/env bash
# Installs what is missing, builds and starts Velkaro.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build build/release
if [ -x build/release/app/velkaro ]; then
  exec build/release/app/velkaro "$@"
fi
exec build/release/tools/velkaro-sim --frames 600 "$@"
