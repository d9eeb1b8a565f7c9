#!/usr/bin/env bash
# Builds the Debian package from a built folder (default build/dev), unpacks it into a scratch root and
# starts the installed runner from there: it must find the installed configuration, weapons and models
# beside itself, and the desktop entry and AppStream metadata must validate.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
rm -f "$build"/velkaro_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/velkaro_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.velkaro.Velkaro.desktop"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.velkaro.Velkaro.metainfo.xml" >/dev/null
test -s "$root/usr/share/icons/hicolor/256x256/apps/velkaro.png"
"$root/usr/bin/velkaro" --version >/dev/null
out=$(env -u XDG_STATE_HOME HOME="$root/home" "$root/usr/bin/velkaro-sim" --frames 10 2>"$root/stderr") || {
  cat "$root/stderr" >&2
  exit 1
}
if grep -q "no assets found" "$root/stderr" || ! grep -q '"activeWeaponId":"[a-z0-9]' <<<"$out"; then
  echo "package-test: the installed runner did not find its assets:" >&2
  cat "$root/stderr" >&2
  echo "$out" >&2
  exit 1
fi
echo "package-test: $(basename "$deb") installs and runs ($(dpkg-deb -f "$deb" Depends))"
