#!/usr/bin/env bash
# Fails when an include runs against the direction of the folders' dependencies (see the
# README's Layout), or when two files include each other's headers.
#   scripts/check-layout.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# The folders each folder may include from, besides itself.
declare -A allowed=(
  [exact]=""
  [engine]="exact"
  [toolkit]=""
  [steps]="engine exact toolkit"
  [picture]="steps engine exact toolkit"
  [windows]="steps picture engine exact toolkit"
  [app]="windows steps picture engine exact toolkit"
)

status=0
for folder in "${!allowed[@]}"; do
  for file in "$folder"/*.cpp "$folder"/*.h; do
    [ -e "$file" ] || continue
    while IFS= read -r included; do
      target="${included%%/*}"
      [ "$target" = "$folder" ] && continue
      case " ${allowed[$folder]} " in
        *" $target "*) ;;
        *)
          echo "$file includes $included: $folder may not use $target"
          status=1
          ;;
      esac
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done
done

# Two files of which each includes the other's header: a.cpp includes b.h and b.cpp a.h.
declare -A includes
for file in $(printf '%s\n' "${!allowed[@]}" | sed 's|$|/*.cpp|'); do
  [ -e "$file" ] || continue
  stem="${file%.cpp}"
  while IFS= read -r included; do
    other="${included%.h}"
    [ "$other" = "$stem" ] && continue
    includes["$stem>$other"]=1
  done < <(sed -n 's/^#include "\([^"]*\.h\)".*/\1/p' "$file" "$stem.h" 2>/dev/null)
done
for pair in "${!includes[@]}"; do
  a="${pair%%>*}"
  b="${pair##*>}"
  if [[ "$a" < "$b" ]] && [ -n "${includes["$b>$a"]:-}" ]; then
    echo "$a and $b include each other's headers"
    status=1
  fi
done
exit $status
