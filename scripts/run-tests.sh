#!/usr/bin/env bash
# Builds the release and the sanitizer configurations and runs every test in release and asan,
# and the concurrency suites under the thread sanitizer.
# Every test process runs on an X server of its own (tests/Support/with-xvfb.sh, set as the tests'
# launcher), so no display is needed; sound goes to SDL's dummy driver.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# intercept_tls_get_addr=0: this libasan's walk of dynamically loaded libraries' thread-local
# storage (Mesa's driver) crashes LeakSanitizer's tracer at a test's exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}

# Release builds everything (benchmarks and tools too, so they keep compiling); asan only what
# its tests run.
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$JOBS" --target vorlune_tests
# Under the thread sanitizer only the test programs holding *Concurrent* suites are built.
tsan_targets=()
for dir in tests/*/; do
  name=$(basename "$dir")
  if [ "$name" != Support ] && [ "$name" != fixtures ] && grep -rqs "Concurrent" "$dir"; then
    tsan_targets+=("test_$name")
  fi
done
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$JOBS" --target "${tsan_targets[@]}"

# The thread sanitizer runs the suites named *Concurrent*.
# Mesa's software rasterizer threads are not instrumented: under the thread sanitizer the GL
# drawing stays on the calling thread (LP_NUM_THREADS=0, here and in the preset), so only our own
# threads are judged.
for preset in release asan tsan; do
  echo "== tests: $preset"
  if [ "$preset" = tsan ]; then
    LP_NUM_THREADS=0 ctest --preset "$preset" -j "$JOBS"
  else
    ctest --preset "$preset" -j "$JOBS"
  fi
done
