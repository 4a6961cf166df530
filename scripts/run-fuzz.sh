#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang under ASan and UBSan and runs
# each for a bounded time, all at once, on a copy of its seed corpus.
#   run-fuzz.sh [build dir]    (default: build-fuzz; FUZZ_SECONDS sets the time per target)
# Fails when a target crashes, leaks, hangs on one input or runs out of memory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Absolute, since each fuzzer runs in a folder of its own.
dir="$(realpath -m "${1:-$root/build-fuzz}")"
seconds="${FUZZ_SECONDS:-20}"

if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "fuzz: clang not found, skipped"
  exit 0
fi

# clang is packaged apart from its fuzzer runtime; without it nothing links.
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  echo "fuzz: clang cannot link libFuzzer with ASan and UBSan, skipped"
  exit 0
fi

mkdir -p "$dir"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DVELTRIX_FUZZ=ON -DVELTRIX_TESTS=OFF -DVELTRIX_BENCH=OFF \
  >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
mapfile -t targets < <(cd "$root/fuzz" && ls ./*.cpp | sed 's|^\./\(.*\)\.cpp$|fuzz_\1|')
cmake --build "$dir" --target "${targets[@]}"

runs="$dir/run"
rm -rf "$runs"
mkdir -p "$runs"

# The program's own data files make seeds the hand-made ones cannot: full
# language files, every board's block list, a project as the templates hold it.
add_seeds() {
  local work="$1" target="$2"
  case "$target" in
    po_file) cp "$root"/data/languages/*.po "$work/corpus/" 2>/dev/null || true ;;
    json_tokens)
      for json in "$root"/data/templates/*/extension.json "$root"/data/templates/project.json.in; do
        if [ -f "$json" ]; then cp "$json" "$work/corpus/$(basename "$(dirname "$json")")-$(basename "$json")"; fi
      done
      ;;
    zip_member)
      if command -v zip >/dev/null 2>&1 && [ -f "$root/data/templates/project.json.in" ]; then
        mkdir -p "$work/seed"
        cp "$root/data/templates/project.json.in" "$work/seed/project.json"
        printf '\x89PNG\r\n\x1a\n' >"$work/seed/0.png"
        (cd "$work/seed" && zip -q -X "$work/corpus/template.sb2" project.json 0.png)
        rm -rf "$work/seed"
      fi
      ;;
  esac
}

declare -A pids
for exe in "$dir"/bin/fuzz_*; do
  target="${exe##*/fuzz_}"
  work="$runs/$target"
  mkdir -p "$work/corpus" "$work/tmp"
  if [ -d "$root/fuzz/corpus/$target" ]; then cp "$root/fuzz/corpus/$target"/* "$work/corpus/"; fi
  add_seeds "$work" "$target"
  # The outer timeout only catches a fuzzer that fails to stop by itself; a
  # slow single input is libFuzzer's -timeout.
  (
    cd "$work"
    TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
      timeout $((seconds + 60)) "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" >"$work.log" 2>&1
  ) &
  pids[$target]=$!
done

passed=0
failed=0
for target in $(printf '%s\n' "${!pids[@]}" | sort); do
  if wait "${pids[$target]}"; then
    passed=$((passed + 1))
    echo "fuzz: $target ok, $(sed -n 's/^stat::number_of_executed_units: *//p' "$runs/$target.log") inputs"
  else
    failed=$((failed + 1))
    echo "fuzz: $target FAILED, log $runs/$target.log"
    grep -A25 -m1 -E '^==[0-9]+==|runtime error|ERROR: libFuzzer|^SUMMARY' "$runs/$target.log" || tail -30 "$runs/$target.log" || true
    for artifact in "$runs/$target"/crash-* "$runs/$target"/leak-* "$runs/$target"/timeout-* "$runs/$target"/oom-*; do
      [ -f "$artifact" ] || continue
      echo "fuzz: $target input $artifact: $(head -c 512 "$artifact" | od -An -v -tx1 | tr -d ' \n')"
    done
  fi
done

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
