#!/usr/bin/env bash
# Runs one test program N times, P at a time, optionally beside a busy loop on every core, and counts
# how the runs ended: a test that fails now and then is shown gone only by a count, never by one
# lucky run.
#
# Usage: bench/sound/test_soak.sh [-n runs] [-j parallel] [--busy] -- test-program [arguments...]
# Exits 1 when any run failed or did not report.
set -uo pipefail

runs=60 parallel=6 busy=0
while (($#)); do
  case "$1" in
    -n) runs=$2; shift ;;
    -j) parallel=$2; shift ;;
    --busy) busy=1 ;;
    --) shift; break ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done
(($#)) || { echo "no test program given" >&2; exit 2; }

work=$(mktemp -d)
busy_pids=()
cleanup() {
  for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if ((busy)); then
  for _ in $(seq "$(nproc)"); do
    bash -c 'while :; do :; done' &
    busy_pids+=($!)
  done
  echo "load: a busy loop on each of $(nproc) cores"
fi

run_one() {
  local i=$1
  QT_QPA_PLATFORM=offscreen timeout -k 10 600 "${@:2}" >"$work/$i.log" 2>&1
  echo $? >"$work/$i.status"
}
export -f run_one
export work

started=$(date +%s)
seq "$runs" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$@"
echo "took $(( $(date +%s) - started )) s; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

reported=$(compgen -G "$work/*.status" | wc -l)
passed=$(cat "$work"/*.status 2>/dev/null | grep -cx 0)
echo "$runs runs: $passed passed, $((reported - passed)) failed, $((runs - reported)) did not report"
for f in "$work"/*.status; do
  [ -e "$f" ] && [ "$(cat "$f")" != 0 ] || continue
  echo "  run ${f##*/}: status $(cat "$f"): $(grep -m1 -E 'Failure|failed|Expected|Value of' "${f%.status}.log")"
  grep -m3 -A2 'Failure' "${f%.status}.log" | sed 's/^/      /'
done
((passed == runs)) || exit 1
