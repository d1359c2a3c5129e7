#!/usr/bin/env bash
# Runs every fuzz target for the given seconds on its corpus: the seeds in
# fuzz/corpus/<target> and what earlier runs kept in <build>/corpus/<target>.
# A finding (a failed check, a sanitizer report, a crash, a hang of more than
# ten seconds, memory beyond 2 GB) fails the run; the input that caused it is
# kept in <build>/findings/ and the target's log is shown.
#
# Usage: [JOBS=N] run_fuzzers.sh BUILD_DIR SECONDS
set -uo pipefail

build=$1
seconds=$2
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$build/findings"

# Fuzzes one target; says what it found on its standard output, and fails
# on a finding.
fuzz_one() {
  local target=$1 options=() corpus log code runs
  # extended_two_word is the extended target on two-word 128-bit integers,
  # and starts from its seeds.
  corpus=${target%_two_word}
  # parse_real takes texts of at most 255 bytes.
  [ "$target" = parse_real ] && options+=(-max_len=255)
  # agreement takes such a text and the 14 bytes of a format_real call.
  [ "$target" = agreement ] && options+=(-max_len=269)
  # extended takes one operation of 22 bytes.
  [ "$corpus" = extended ] && options+=(-max_len=22)
  if [ ! -x "$build/fuzz/${target}_fuzzer" ]; then
    echo "$target: not built ($build/fuzz/${target}_fuzzer)"
    return 1
  fi
  mkdir -p "$build/corpus/$target"
  log=$build/$target.log
  "$build/fuzz/${target}_fuzzer" "${options[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
      "$build/corpus/$target" "$seeds/$corpus" >"$log" 2>&1
  code=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ "$code" -ne 0 ]; then
    echo "$target: FINDING after ${runs:-?} executions (log: $log)"
    grep -v '^#' "$log" | tail -n 40
    return 1
  fi
  echo "$target: ${runs:-?} executions in $seconds s, no finding"
}

# The targets run JOBS at a time (default 2), each on one processor; what
# each found is shown in the targets' order once all have ended.
targets=(parse_real format_real agreement reader dialogue extended
         extended_two_word)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-2}" ]; do
    wait -n
  done
  rm -f "$build/$target.status"
  { fuzz_one "$target" >"$build/$target.result" 2>&1
    echo $? >"$build/$target.status"; } &
done
wait
status=0
for target in "${targets[@]}"; do
  cat "$build/$target.result"
  [ "$(cat "$build/$target.status" 2>/dev/null)" = 0 ] || status=1
done
exit $status
