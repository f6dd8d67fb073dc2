#!/usr/bin/env bash
# Includes run one way through the app's folders: core, then data and
# providers, then lists, then theme and navigation, then widgets, then shell,
# then screens. The one exception is the shell's registration of the tools.
# Prints every include that runs the other way; fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/../app"

rank() {
  case "$1" in
    core) echo 0 ;;
    data | providers) echo 1 ;;
    lists) echo 2 ;;
    theme | navigation) echo 3 ;;
    widgets) echo 4 ;;
    shell) echo 5 ;;
    screens) echo 6 ;;
    *) echo -1 ;;
  esac
}

upward=0
while IFS= read -r line; do
  file=${line%%:*}
  included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
  from=${file%%/*}
  to=${included%%/*}
  [[ "$included" == */* ]] || continue
  from_rank=$(rank "$from")
  to_rank=$(rank "$to")
  ((from_rank >= 0 && to_rank >= 0)) || continue
  if ((to_rank > from_rank)); then
    [[ "$file" == shell/tool_registration.cpp && "$to" == screens ]] && continue
    echo "upward include: $file includes $included"
    upward=1
  fi
done < <(grep -rn --include='*.cpp' --include='*.h' '^#include "' . | sed 's|^\./||; s|:[0-9]*:|:|')

exit "$upward"
