#!/usr/bin/env bash
# Retakes the screenshots in docs/: starts the program on a virtual X display, types the
# two-variable example (minimise -2 x1 - 3 x2 subject to x1 + 2 x2 <= 8, 3 x1 + x2 <= 9, with
# x3 <= 5 filling the third row of the 3 by 3 grids), solves it and photographs the main window
# (main-window.png); then opens the what-if window, types x1 <= 1 into it and photographs it
# (what-if-window.png); then cancels it, opens the settings from the menu and photographs them
# (settings-window.png). Last, it sets the counts to 2 and 2, types the example without the third
# row and variable, solves it and opens its picture from the results grid's context menu
# ("График…", drawn for two variables only), which it photographs (graph-window.png).
# Needs xvfb, xdotool and imagemagick. Usage: scripts/screenshot.sh [path/to/simplex]
set -euo pipefail
cd "$(dirname "$0")/.."
app="${1:-build/run/app/simplex}"

if [ -z "${SIMPLEX_SCREENSHOT_INSIDE:-}" ]; then
  exec env SIMPLEX_SCREENSHOT_INSIDE=1 xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$app"
fi

"$app" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
sleep 3
# No window manager: the window sits at 0,0 and its client area starts below the menu bar.
menu=16
click() { xdotool mousemove "$1" "$((menu + $2))" click 1; sleep 0.3; }
type_cells() { xdotool type --delay 60 -- "$1"; }
click 48 64  # constraint row 1, x1
type_cells $'1\t2\t0\t<=\t8\t3\t1\t0\t<=\t9\t0\t0\t1\t<=\t5\t'
click 48 288  # objective, x1
type_cells $'-2\t-3\t0\t'
click 116 340  # "Ввод дополнительных переменных "
click 269 340  # "Решить"
# Every window sits at 0,0; only the main one has a menu bar above its client area.
photograph() {  # width height file
  xdotool mousemove 700 600
  sleep 0.5
  import -window root -crop "$1x$2+0+0" +repage "docs/$3"
  echo "wrote docs/$3"
}
photograph 536 $((472 + menu)) main-window.png

click 365 340  # "Что если ... ?"
# The what-if window covers the main one at 0,0, without a menu bar.
xdotool mousemove 48 63 click 1; sleep 0.3  # its cell x1
type_cells $'1\t0\t0\t1'
photograph 466 129 what-if-window.png
xdotool mousemove 301 107 click 1; sleep 0.3  # "Отмена"

xdotool mousemove 30 8 click 1; sleep 0.5  # the menu item "Настройки"
photograph 250 128 settings-window.png

# The settings' spin buttons have their down arrows in their lower halves.
xdotool mousemove 187 28 click 1; sleep 0.3  # constraints 3 -> 2
xdotool mousemove 187 64 click 1; sleep 0.3  # variables 3 -> 2
xdotool mousemove 54 100 click 1; sleep 0.5  # "OK"
click 48 64
type_cells $'1\t2\t<=\t8\t3\t1\t<=\t9\t'
click 48 288
type_cells $'-2\t-3\t'
click 116 340
click 269 340
# A right click on a results cell; the menu's first item lies just below and right of it.
xdotool mousemove 200 $((menu + 400)) click 3; sleep 0.5
xdotool mousemove 230 $((menu + 412)) click 1; sleep 1
# The picture opens at the main window's right.
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name '^График$' | head -n 1)")"
# The pointer over the picture, so that the status line shows its coordinates.
xdotool mousemove $((X + 240)) $((Y + 260))
sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/graph-window.png
echo "wrote docs/graph-window.png"
