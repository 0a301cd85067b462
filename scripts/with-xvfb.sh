#!/usr/bin/env bash
# Runs a command with a virtual X display for the display tests, stopped when it ends:
#   scripts/with-xvfb.sh make test
# Without it (no SIMPLEX_TEST_DISPLAY), `make test` skips the test on a real display.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
start_xvfb
status=0
"$@" || status=$?
exit $status
