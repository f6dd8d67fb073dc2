#!/usr/bin/env bash
# Installs the build folder given as the argument into a throwaway prefix and
# checks the installed tree: every file where the desktop and systemd look for
# it, and the launcher and its metadata passing their validators.
set -euo pipefail
build=$1
root=$(mktemp -d /tmp/avilune-install.XXXXXX)
trap 'rm -rf "$root"' EXIT
prefix="$root/usr"
cmake --install "$build" --prefix "$prefix" >"$root/install.log"

libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
expected=(
  bin/avilune
  bin/avilune-server
  "$libdir/avilune/libavilune_keychain.so"
  "$libdir/avilune/libavilune_click_sound.so"
  share/avilune/airports.sqlite
  share/applications/app.avilune.Avilune.desktop
  share/metainfo/app.avilune.Avilune.metainfo.xml
  share/icons/hicolor/scalable/apps/app.avilune.Avilune.svg
  lib/systemd/system/avilune-server.service
  share/doc/avilune-server/avilune-server.conf.example
  share/doc/avilune-server/README.md
  share/avilune-server/checklists/a320.json
  share/man/man1/avilune.1.gz
  share/man/man1/avilune-server.1.gz
)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/app.avilune.Avilune.png")
done
status=0
for file in "${expected[@]}"; do
  if [[ ! -f "$prefix/$file" ]]; then
    echo "missing after install: $file" >&2
    status=1
  fi
done
# Nothing of the build or the tests is installed.
unexpected=$(cd "$prefix" && find . -type f \( -name 'tst_*' -o -name '*.a' -o -name 'avilune_keychain_silent*' -o -name 'libavilune_keychain_silent.so' \))
if [[ -n "$unexpected" ]]; then
  echo "installed but not part of the product: $unexpected" >&2
  status=1
fi
# The installed app finds its modules from its own folder.
for module in libavilune_keychain.so libavilune_click_sound.so; do
  [[ -f "$prefix/bin/../$libdir/avilune/$module" ]] || { echo "module not beside bin/: $module" >&2; status=1; }
done

desktop-file-validate "$prefix/share/applications/app.avilune.Avilune.desktop" || status=1
appstreamcli validate --no-net "$prefix/share/metainfo/app.avilune.Avilune.metainfo.xml" || status=1
exit $status
