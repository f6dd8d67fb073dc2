#!/usr/bin/env bash
# Builds the Debian packages from the build folder given as the argument and
# checks them: dependencies computed from the binaries, the files each holds,
# the server's maintainer scripts and disabled unit, both unpacked into a
# throwaway root, and lintian without errors (its warnings are printed).
set -euo pipefail
build=$1
out=$(mktemp -d /tmp/avilune-packages.XXXXXX)
trap 'rm -rf "$out"' EXIT
(cd "$out" && cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1) ||
  { cat "$out/cpack.log" >&2; exit 1; }
app=$(ls "$out"/avilune_*.deb)
server=$(ls "$out"/avilune-server_*.deb)
status=0
fail() { echo "$*" >&2; status=1; }

dpkg-deb -f "$app" Depends | grep -q 'libqt6quick6' || fail "avilune: Qt Quick not among its dependencies"
dpkg-deb -f "$app" Depends | grep -q 'qml6-module-qtquick-controls' || fail "avilune: QML modules not among its dependencies"
dpkg-deb -f "$server" Depends | grep -q 'libsodium' || fail "avilune-server: libsodium not among its dependencies"
dpkg-deb -f "$server" Depends | grep -q 'qt6' && fail "avilune-server: depends on Qt"

root="$out/root"
dpkg-deb -x "$app" "$root"
dpkg-deb -x "$server" "$root"
for file in usr/bin/avilune usr/lib/avilune/libavilune_keychain.so usr/lib/avilune/libavilune_click_sound.so \
  usr/share/applications/app.avilune.Avilune.desktop usr/share/metainfo/app.avilune.Avilune.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/app.avilune.Avilune.svg usr/share/doc/avilune/copyright \
  usr/share/avilune/airports.sqlite \
  usr/bin/avilune-server usr/lib/systemd/system/avilune-server.service \
  usr/share/doc/avilune-server/avilune-server.conf.example usr/share/doc/avilune-server/copyright \
  usr/share/avilune-server/checklists/a320.json; do
  [[ -f "$root/$file" ]] || fail "missing from the packages: $file"
done
dpkg-deb -c "$app" | grep -q 'avilune-server' && fail "avilune: holds server files"
# The unit names the packaged program and is not enabled by the package.
grep -qx 'ExecStart=/usr/bin/avilune-server --config /etc/avilune-server.conf' \
  "$root/usr/lib/systemd/system/avilune-server.service" || fail "unit: ExecStart is not the packaged program"
dpkg-deb -c "$server" | grep -q '/etc/systemd' && fail "avilune-server: enables its unit"
dpkg-deb -e "$server" "$out/control"
grep -q 'adduser --system' "$out/control/postinst" || fail "avilune-server: postinst makes no system user"
grep -q 'install -d -m 0700' "$out/control/postinst" || fail "avilune-server: postinst makes no private data directory"
sh -n "$out/control/postinst" && sh -n "$out/control/prerm" && sh -n "$out/control/postrm" ||
  fail "avilune-server: a maintainer script does not parse"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$app" "$server" 2>&1 | grep -v 'running with root privileges' || true
  lintian --fail-on error "$app" "$server" >/dev/null 2>&1 || fail "lintian reports errors"
fi
exit $status
