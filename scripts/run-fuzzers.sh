#!/usr/bin/env bash
# Runs every libFuzzer target for a fixed time on a copy of its seed corpus and fails on any
# finding. Prints each target's executions per second and coverage.
#   scripts/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]
# FUZZ_SEED (default 1) fixes libFuzzer's random choices, so that a run on this machine repeats
# the inputs of an earlier one with the same corpus, as far as its time reaches (another
# machine's timing and file order lead elsewhere); FUZZ_SEED=0 draws a seed.
set -euo pipefail
build="$1"
seconds="$2"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(engine_fuzz cells_fuzz entry_solve_fuzz)

root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fuzz_one() {  # target: its regressions, then its fuzzing; the report in $work/$target/report
  local target="$1"
  corpus_name="${target%_fuzz}"
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  if [ -d "$root/fuzz/corpus/$corpus_name" ]; then
    cp -r "$root/fuzz/corpus/$corpus_name/." "$work/$target/corpus/"
  fi
  log="$work/$target/log"
  # Inputs of fixed faults found after the corpus was last settled: each is replayed once.
  # Kept apart from the corpus, whose contents steer the fuzzing that a fixed seed repeats.
  regressions=("$root/fuzz/regressions/$corpus_name"/*)
  if [ -e "${regressions[0]}" ]; then
    if ! QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" \
        "$build/fuzz/$target" "${regressions[@]}" >"$work/$target/regressions.log" 2>&1; then
      echo "fuzz $target: FAILED on a regression input"
      grep -v '^    #' "$work/$target/regressions.log" | tail -20
      return 1
    fi
  fi
  # The windows keep Qt's caches between runs, which libFuzzer's leak check after each run
  # would take for leaks, at a cost of most of its time; the leak check at exit stays.
  extra=()
  [ "$target" = entry_solve_fuzz ] && extra=(-detect_leaks=0)
  if QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" \
      "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 \
      -seed="${FUZZ_SEED:-1}" -rss_limit_mb=4096 -print_final_stats=1 "${extra[@]}" -artifact_prefix="$work/$target/artifacts/" \
      "$work/$target/corpus" >"$log" 2>&1; then
    result=passed
  else
    result=FAILED
  fi
  cov=$(grep -E '^#[0-9]+.*cov:' "$log" | tail -1 |
    sed -E 's/.*cov: ([0-9]+) ft: ([0-9]+).*/\1 edges, \2 features/' || true)
  execs=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  echo "fuzz $target: $result in ${seconds}s, ${runs:-?} runs, ${execs:-?} exec/s, coverage ${cov:-?}"
  if [ "$result" = FAILED ]; then
    grep -v '^    #' "$log" | tail -40
    for a in "$work/$target/artifacts/"*; do
      [ -e "$a" ] || continue
      echo "finding: $(basename "$a") (base64: $(base64 -w0 "$a"))"
    done
  fi
  [ "$result" = passed ]
}

# The targets run side by side, as many at a time as there are cores (FUZZ_JOBS), each for its
# own time; their reports print in order once all have ended.
jobs="${FUZZ_JOBS:-$(nproc)}"
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  (
    fuzz_one "$target"
    echo $? >"$work/$target/status"
  ) >"$work/$target/report" 2>&1 &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait
status=0
for target in "${targets[@]}"; do
  cat "$work/$target/report"
  [ "$(cat "$work/$target/status" 2>/dev/null)" = 0 ] || status=1
done
exit $status
