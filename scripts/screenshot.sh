#!/usr/bin/env bash
# Retakes the screenshots in docs/: starts the program under a window manager (openbox) on a
# virtual X display, types the two-variable example (minimise -2 x1 - 3 x2 subject to
# x1 + 2 x2 <= 8, 3 x1 + x2 <= 9, with x3 <= 5 filling the third row of the 3 by 3 grids) with
# the keyboard, solves it and photographs the main window with its title bar (main-window.png);
# then opens the what-if window, types x1 <= 1 into it, clicks the main window and photographs
# the what-if window kept above it (what-if-window.png); then closes it with Escape, opens the
# settings from the menu and photographs them above the main window (settings-window.png). Last,
# it sets the counts to 2 and 2, types the example without its third row and variable, solves it,
# opens the steps window from the context menu of "z_min = -13" ("Ход решения…") and photographs
# it with its frame (steps-window.png), then the picture from the same menu ("График…", drawn for
# two variables only), framed too (graph-window.png: the cone of -c at the optimum), then with
# row 1 chosen in its legend (graph-row-range.png). Then it opens the practice window "Решаю
# сам" from the same menu, chooses x1 in row 1 with Enter (the ratio test refuses it) and
# photographs the verdict (practice-window.png); last, it makes the steps window wide, scrolls
# it to "Анализ чувствительности", checks b1 = 10 there and photographs it
# (sensitivity-table.png).
# Needs xvfb, openbox, xdotool, x11-utils and imagemagick. Usage:
#   scripts/screenshot.sh [path/to/simplex]
set -euo pipefail
cd "$(dirname "$0")/.."
app="${1:-build/run/app/simplex}"

if [ -z "${SIMPLEX_SCREENSHOT_INSIDE:-}" ]; then
  exec env SIMPLEX_SCREENSHOT_INSIDE=1 xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$app"
fi

# openbox with its packaged settings, whatever the user's own are.
config="$(mktemp -d)"
XDG_CONFIG_HOME="$config" openbox --sm-disable >/dev/null 2>&1 &
wm=$!
pid=
trap 'kill $pid $wm 2>/dev/null || true; rm -rf "$config"' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

"$app" &
pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Simplex$' | head -1)
sleep 1
# Where the client area lies (below the title bar), and the frame's size. (xdotool's own
# getwindowgeometry counts the frame's offset twice under a window manager.)
X=$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {print $4}')
Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y:/ {print $4}')
frame=$(xwininfo -tree -id "$window" | awk '/Parent window id/ {print $4}')
frame_width=$(xwininfo -id "$frame" | awk '/Width:/ {print $2}')
frame_height=$(xwininfo -id "$frame" | awk '/Height:/ {print $2}')
menu=16  # the menu bar above the main window's client area
click() { xdotool mousemove --sync "$((X + $1))" "$((Y + menu + $2))" click 1; sleep 0.4; }
keys() { xdotool type --delay 60 -- "$1"; sleep 0.2; }
photograph() {  # file: the main window's frame and whatever lies above it
  xdotool mousemove 900 700
  sleep 0.5
  import -window root -crop "${frame_width}x${frame_height}+0+0" +repage "docs/$1"
  echo "wrote docs/$1"
}

click 48 64  # constraint row 1, x1; Tab leaves the grid after its last cell for the objective
keys $'1\t2\t0\t<=\t8\t3\t1\t0\t<=\t9\t0\t0\t1\t<=\t5\t-2\t-3\t0\t'
xdotool key Return  # Tab left the objective for "Ввод дополнительных переменных "
sleep 0.4
click 269 340  # "Решить"
photograph main-window.png

click 365 340  # "Что если ... ?": its dialog opens at 0,0 with the cell x1 ready for typing
keys $'1\t0\t0\t1'
click 268 450  # the main window, below the dialog: the dialog stays above it
photograph what-if-window.png

xdotool mousemove --sync 233 8 click 1  # the dialog's title bar: the dialog is active again
sleep 0.4
xdotool key Escape  # "Отмена"
sleep 0.4
click 30 -8  # the menu item "Настройки"
photograph settings-window.png

# The absolute position of a window's client area, and its frame's geometry.
client_x() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {print $4}'; }
client_y() { xwininfo -id "$1" | awk '/Absolute upper-left Y:/ {print $4}'; }
frame_of() { xwininfo -tree -id "$1" | awk '/Parent window id/ {print $4}'; }

# The settings' spin buttons have their down arrows in their lower halves.
settings=$(xdotool search --onlyvisible --pid "$pid" --name '^Настройки$' | head -1)
SX=$(client_x "$settings")
SY=$(client_y "$settings")
at() { xdotool mousemove --sync "$((SX + $1))" "$((SY + $2))" click 1; sleep 0.4; }
at 187 28  # constraints 3 -> 2
at 187 64  # variables 3 -> 2
at 54 100  # "OK"
click 48 64
keys $'1\t2\t<=\t8\t3\t1\t<=\t9\t-2\t-3\t'
xdotool key Return  # "Ввод дополнительных переменных "
sleep 0.4
click 269 340  # "Решить"
# The program's own window titled $1 as the window manager framed it (xdotool's search also
# finds a window of Qt's own of that name, never mapped), and a photograph of its frame.
framed_window() {
  local found=
  for _ in $(seq 50); do
    found=$(xwininfo -root -tree | awk -v title="\"$1\": (\"simplex\"" 'index($0, title) && !done {print $1; done = 1}')
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
photograph_frame() {  # window file
  local frame
  frame=$(frame_of "$1")
  import -window root -crop "$(xwininfo -id "$frame" | awk '/Width:/ {print $2}')x$(xwininfo -id "$frame" | awk '/Height:/ {print $2}')+$(client_x "$frame")+$(client_y "$frame")" +repage "docs/$2"
  echo "wrote docs/$2"
}
# The results' menu on z_min, by the keyboard: its first item "Ход решения…", its second
# "График…" (drawn for two variables only).
results_menu_item() {
  xdotool mousemove --sync "$((X + 30))" "$((Y + menu + 440))" click 3
  sleep 0.5
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 1
}

results_menu_item 1
steps=$(framed_window "Ход решения")
xdotool mousemove 1000 700
sleep 0.5
photograph_frame "$steps" steps-window.png

results_menu_item 2
graph=$(framed_window "График")
# The pointer over the picture, so that the status line shows its coordinates.
xdotool mousemove --sync "$(($(client_x "$graph") + 240))" "$(($(client_y "$graph") + 260))"
sleep 0.5
photograph_frame "$graph" graph-window.png

# The legend's row 1 (the list at the right of the buttons, Down to its second entry): its line
# at both ends of its b range, dashed, and the optimum sliding between them.
xdotool mousemove --sync "$(($(client_x "$graph") + 400))" "$(($(client_y "$graph") + 21))" click 1
sleep 0.5
xdotool key Down Return
sleep 0.5
xdotool mousemove --sync "$(($(client_x "$graph") + 240))" "$(($(client_y "$graph") + 260))"
sleep 0.5
photograph_frame "$graph" graph-row-range.png

# The practice window, the menu's third item: the cursor starts on x1 of row 1, Enter chooses
# it, and Right moves the cursor off the cell marked as refused.
results_menu_item 3
practice=$(framed_window "Решаю сам")
xdotool windowactivate --sync "$practice" 2>/dev/null || true
sleep 0.4
xdotool key Return Right
xdotool mousemove 1000 750
sleep 0.5
photograph_frame "$practice" practice-window.png

# The steps window again, made wide enough for the tables of "Анализ чувствительности", framed
# at 0,0 and scrolled to its end; b1 = 10 typed into its what-if check and Enter pressed.
results_menu_item 1
xdotool windowsize "$steps" 1000 640
xdotool windowmove "$steps" 0 0
sleep 0.5
# Moved by its client area: the frame is the difference away.
frame=$(frame_of "$steps")
xdotool windowmove "$steps" "$((-$(client_x "$frame")))" "$((-$(client_y "$frame")))"
sleep 0.5
SX=$(client_x "$steps")
SY=$(client_y "$steps")
scroll_to_end() { xdotool mousemove --sync "$((SX + 500))" "$((SY + 300))" click --repeat 40 --delay 20 5; sleep 0.5; }
scroll_to_end
xdotool mousemove --sync "$((SX + 289))" "$((SY + 603))" click 1  # the new value's field
sleep 0.3
keys '10'
xdotool key Return
sleep 0.5
scroll_to_end
xdotool mousemove 1010 760
sleep 0.5
photograph_frame "$steps" sensitivity-table.png
