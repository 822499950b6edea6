#!/usr/bin/env bash
# Measures press to sound and the cost of silence of the game program's sound output against a
# private sound server: see SoundLatency.cpp. Takes about four minutes with the defaults.
#
# Usage: bench/sound/sound_latency.sh [--build build-dir] [kicks] [silent seconds] [first sounds] [after silence]
set -uo pipefail
cd "$(dirname "$0")/../.."
build=build
if [ "${1:-}" = --build ]; then build=$2; shift 2; fi
tool=$(realpath "$build")/bench/sound_latency
[ -x "$tool" ] || { echo "missing $tool: build the benchmarks first" >&2; exit 2; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && { kill -- -"$server_pid" 2>/dev/null || kill "$server_pid" 2>/dev/null; }
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source bench/sound/private_server.sh
start_private_server "$work" || exit 2
"$tool" "$server_pid" "$@"
