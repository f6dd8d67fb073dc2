#!/usr/bin/env bash
# Lints every QML view of the app; fails on any warning.
# Usage: qmllint_views.sh <qmllint> <build dir of app/> <source dir of app/>
set -euo pipefail
qmllint=$1 build=$2 source=$3
mapfile -t views < <(find "$source" -name '*.qml' | sort)
output=$("$qmllint" -I "$build" "${views[@]}" 2>&1) || status=$?
if [[ -n "$output" || ${status:-0} -ne 0 ]]; then
  printf '%s\n' "$output"
  echo "qmllint: ${#views[@]} views, warnings above"
  exit 1
fi
echo "qmllint: ${#views[@]} views, no warnings"
