#!/usr/bin/env bash
# Starts the program, or says in one line why it cannot open a window here.
set -euo pipefail
app="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "simplex: no display to open the window on (DISPLAY is not set); run it as: xvfb-run -a $app" >&2
  exit 1
fi
exec "$app"
