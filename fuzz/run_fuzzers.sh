#!/usr/bin/env bash
# Runs every fuzz target for the given seconds on its corpus: the seeds in
# fuzz/corpus/<target> and what earlier runs kept in <build>/corpus/<target>.
# A finding (a failed check, a sanitizer report, a crash, a hang of more than
# ten seconds, memory beyond 2 GB) fails the run; the input that caused it is
# kept in <build>/findings/ and the target's log is shown.
#
# Usage: run_fuzzers.sh BUILD_DIR SECONDS
set -uo pipefail

build=$1
seconds=$2
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$build/findings"

status=0
for target in parse_real format_real agreement reader dialogue extended \
              extended_two_word; do
  options=()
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
    status=1
    continue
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
    status=1
  else
    echo "$target: ${runs:-?} executions in $seconds s, no finding"
  fi
done
exit $status
