# Sourced, not run: `start_xvfb` starts a virtual X display for the tests that drive the real
# program (tests/display) and stops it when the sourcing shell exits.
#
# It picks a free display number itself, and exports it as SIMPLEX_TEST_DISPLAY, not DISPLAY:
# the display tests use that display only, and nothing else started from the shell opens its
# windows there by accident. It sets an EXIT trap of the shell; call stop_xvfb from your own
# trap if you replace it.

start_xvfb() {
  if ! command -v Xvfb >/dev/null; then
    echo "start_xvfb: Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
    return 1
  fi
  XVFB_WORK="$(mktemp -d)"
  # -displayfd: Xvfb chooses an unused number and writes it there once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$XVFB_WORK/display" >"$XVFB_WORK/log" 2>&1 &
  XVFB_PID=$!
  trap stop_xvfb EXIT
  local tries=0
  until [ -s "$XVFB_WORK/display" ]; do
    if ! kill -0 "$XVFB_PID" 2>/dev/null || [ $tries -ge 200 ]; then
      echo "start_xvfb: Xvfb did not start:" >&2
      cat "$XVFB_WORK/log" >&2
      return 1
    fi
    tries=$((tries + 1))
    sleep 0.05
  done
  SIMPLEX_TEST_DISPLAY=":$(head -n1 "$XVFB_WORK/display")"
  export SIMPLEX_TEST_DISPLAY
  echo "Xvfb on display $SIMPLEX_TEST_DISPLAY (SIMPLEX_TEST_DISPLAY)"
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
  if [ -n "${XVFB_WORK:-}" ]; then
    rm -rf "$XVFB_WORK"
    XVFB_WORK=
  fi
}
