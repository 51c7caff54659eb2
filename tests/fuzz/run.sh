#!/usr/bin/env bash
# Generates the seed corpora and runs fuzz targets, each as one process, all at
# the same time (give at most as many targets as cores may be used).
#
#   bash tests/fuzz/run.sh BUILD_DIR OUT_DIR SECONDS TARGET...
#
# OUT_DIR/<target>/seeds  the seeds the target writes (-write_seeds)
# OUT_DIR/<target>/corpus the corpus the run grows (kept between runs)
# OUT_DIR/<target>/       crash-, leak-, timeout- and oom- files of findings
# OUT_DIR/<target>.log    libFuzzer's output
set -uo pipefail
if [ $# -lt 4 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR SECONDS TARGET..." >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
seconds=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/../lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Per-target limits. Each settings input runs the whole record's load and save
# (hundreds of keys), so its inputs are capped in length to keep the run fast.
flags() {
  case $1 in
    fuzz_settings) echo "-max_len=4096 -timeout=30" ;;
    fuzz_profile) echo "-max_len=8192 -timeout=20" ;;
    fuzz_rtf) echo "-max_len=16384 -timeout=20" ;;
    fuzz_placement | fuzz_byterecord) echo "-max_len=256 -timeout=10" ;;
    *) echo "-max_len=65536 -timeout=20" ;;
  esac
}

pids=()
for t in "$@"; do
  dir=$out/$t
  mkdir -p "$dir/seeds" "$dir/corpus"
  "$build/$t" -write_seeds="$dir/seeds" >/dev/null || { echo "$t: no seeds" >&2; continue; }
  dict=()
  [ -f "$dir/seeds.dict" ] && dict=(-dict="$dir/seeds.dict")
  # shellcheck disable=SC2046
  "$build/$t" $(flags "$t") -rss_limit_mb=2048 -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$dir/" "${dict[@]}" "$dir/corpus" "$dir/seeds" >"$out/$t.log" 2>&1 &
  pids+=($!)
  echo "$t: pid $! log $out/$t.log"
done
status=0
for p in "${pids[@]}"; do
  wait "$p" || status=1
done
for t in "$@"; do
  echo "== $t: $(grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$out/$t.log" | tr '\n' ' ')"
  grep -E '^==[0-9]+==ERROR|SUMMARY|fuzz invariant|^artifact_prefix|Test unit written' "$out/$t.log" | head -5
done
exit $status
