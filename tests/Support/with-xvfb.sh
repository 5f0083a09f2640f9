#!/usr/bin/env bash
# Runs one test process on an X server of its own: parallel tests never share focus, pointer or
# windows, which a window manager-less shared server hands from one test to the next.
set -u
dir=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# On a busy machine a server can lose the race for a display number or die starting: try again
# until one answers, so a test never falls back to SDL's offscreen driver.
for attempt in 1 2 3 4 5; do
  rm -f "$dir/display"
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  server=$!
  number=
  read -r number < "$dir/display"
  if [ -n "$number" ] && DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
    break
  fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
  number=
  sleep "$attempt"
done
if [ -z "$number" ]; then
  echo "with-xvfb: no X server answered after 5 starts:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
# Tests run side by side, one per core: Mesa's rasterizer gets two threads each, not one per core.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
# No shader disk cache: its writer thread, still busy at a test's exit, crashed LeakSanitizer's
# tracer ("Tracer caught signal 11"), and the software rasterizer gains nothing from it.
export MESA_SHADER_CACHE_DISABLE=true
"$@"
rc=$?
exit $rc
