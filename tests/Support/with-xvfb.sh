#!/usr/bin/env bash
# Runs one test process on an X server of its own: parallel tests never share focus, pointer or
# windows, which a window manager-less shared server hands from one test to the next.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
server=$!
read -r number < "$dir/display"
export DISPLAY=":$number"
# Tests run side by side, one per core: Mesa's rasterizer gets two threads each, not one per core.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
"$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc
