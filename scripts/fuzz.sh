#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, address and undefined-behaviour sanitizers) and runs each
# for FUZZ_SECONDS (default 60), seeded from data/ and tests/fixtures by file kind, and from the
# hand-made inputs under fuzz/seeds/<target>/ and fuzz/regressions/<target>/. A crash stops
# with its input saved under build/fuzz/crashes/<target>/: commit it under fuzz/regressions/<target>/
# with the fix, so `make test` replays it for ever after.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-4}
SECONDS_EACH=${FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"

declare -A patterns=(
  [settings]="*.txt" [level]="*.lvl" [archetype]="*.archetype" [meta]="*.meta" [dialogues]="Dialogues*.json"
  [skeleton]="*.json" [atlas]="*.atlas" [wav]="*.wav" [mp3]="*.mp3" [particle]="*.json" [collision]="-none-"
)
# Where a target's seeds are looked for, when not all of data/ and tests/fixtures.
declare -A roots=([particle]="data/Particles tests/fixtures/particles")
export SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
for target in settings level archetype meta dialogues skeleton atlas wav mp3 particle collision; do
  # Absolute: each program works in a data folder of its own.
  corpus=$PWD/build/fuzz/corpus/$target
  seeds=$PWD/build/fuzz/seeds/$target
  crashes=$PWD/build/fuzz/crashes/$target
  mkdir -p "$corpus" "$seeds" "$crashes"
  # shellcheck disable=SC2086 # the roots are a list
  { find ${roots[$target]:-data tests/fixtures} fuzz/regressions/"$target" fuzz/seeds/"$target" -type f \
      \( -name "${patterns[$target]}" -o -path "fuzz/*/$target/*" \) 2>/dev/null || true; } |
    while read -r f; do cp "$f" "$seeds/$(echo "$f" | tr '/' '_')"; done
  if [ "$target" = settings ]; then cp tests/fixtures/settings/* "$seeds/"; fi
  # The collision input is both files in one: the groups, a NUL byte, the table.
  if [ "$target" = collision ]; then
    { cat data/CollisionGroups.txt; printf '\0'; cat data/CollisionTable.txt; } >"$seeds/shipped"
  fi
  echo "== fuzz: $target (${SECONDS_EACH}s)"
  ./build/fuzz/fuzz_$target -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "$seeds" 2>&1 | tail -n 15
done
