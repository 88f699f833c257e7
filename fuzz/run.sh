#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a short time over its seed corpus.
# usage: fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
# Seeds are read from tests/fuzz_seeds/<target>/ and never written; what a run adds to the
# corpus stays in BUILD_DIR/corpus/<target>/. A finding (crash, sanitizer report, leak,
# time-out) stops the run with the input saved in BUILD_DIR/findings/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-10}"
status=0
shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi
mkdir -p "$build/findings"
for bin in "${targets[@]}"; do
  [ -x "$bin" ] || continue
  name="$(basename "$bin")"
  name="${name%_fuzz}"
  seeds="$root/tests/fuzz_seeds/$name"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  [ -d "$seeds" ] || echo "warning: no seed corpus in tests/fuzz_seeds/$name" >&2
  echo "== $name: $seconds s"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name-" "${dirs[@]}" >"$build/$name.log" 2>&1; then
    echo "!! $name found a fault: see $build/$name.log and $build/findings/" >&2
    tail -n 40 "$build/$name.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/$name.log" | tail -n 2 || true
  fi
done
exit $status
