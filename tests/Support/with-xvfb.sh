#!/usr/bin/env bash
# Runs one test process on an X server of its own: parallel tests never share focus, pointer or
# windows, which a window manager-less shared server hands from one test to the next.
set -u
dir=$(mktemp -d)
server=
holder=
watch=

# True while the process runs (a zombie, ended but not yet collected, does not count).
alive() {
  local state
  [ -r "/proc/$1/stat" ] && read -r _ _ state _ < "/proc/$1/stat" 2>/dev/null && [ "$state" != Z ]
}

# The server gets 10 s to end on SIGTERM, then is killed: its end never holds up the test's.
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    for _ in $(seq 100); do alive "$server" || break; sleep 0.1; done
    if alive "$server"; then
      echo "with-xvfb: the X server did not end 10 s after SIGTERM; killed" >&2
      kill -KILL "$server" 2>/dev/null
    fi
    wait "$server" 2>/dev/null
  fi
  [ -n "$watch" ] && kill "$watch" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# A test still running long after any test needs: what each of this script's processes is doing,
# written to the test's output before ctest's timeout ends them all.
report() {
  local pids="$$" next p
  next=$(pgrep -P "$$")
  while [ -n "$next" ]; do
    pids="$pids $next"
    next=$(for p in $next; do pgrep -P "$p"; done)
  done
  echo "with-xvfb: still running after ${VORLUNE_TEST_REPORT_AFTER}s; its processes:" >&2
  pids=$(echo $pids)
  ps -o pid,ppid,stat,wchan:32,etimes,args -p "${pids// /,}" >&2
  if command -v gdb >/dev/null; then
    for p in $pids; do
      case "$(cat /proc/$p/comm 2>/dev/null)" in bash|sleep|ps|gdb|pgrep) continue ;; esac
      echo "with-xvfb: threads of $p:" >&2
      timeout 60 gdb -p "$p" -batch -ex "thread apply all bt" </dev/null 2>&1 | grep -E "^(Thread |#)" >&2
    done
  fi
}
VORLUNE_TEST_REPORT_AFTER=${VORLUNE_TEST_REPORT_AFTER:-500}

# Whether the holder has connected: it prints the root window's properties once it has.
holding() {
  for _ in $(seq 300); do
    [ -s "$dir/holder.log" ] && return 0
    alive "$holder" || return 1
    sleep 0.1
  done
  return 1
}

# On a busy machine a server can lose the race for a display number or die starting: try again
# until one answers, so a test never falls back to SDL's offscreen driver. The server resets when
# its last client leaves, and a client that connects during the reset can wait for its answer for
# ever: a holder connects first and stays connected until the test has ended, so the test's own
# clients coming and going never reset it.
for attempt in 1 2 3 4 5; do
  rm -f "$dir/display" "$dir/holder.log"
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  server=$!
  number=
  read -r number < "$dir/display"
  if [ -n "$number" ]; then
    DISPLAY=":$number" xprop -root -spy </dev/null >"$dir/holder.log" 2>&1 &
    holder=$!
    holding && break
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    holder=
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
# The sleep holds no end of ctest's pipe, and goes with the watcher.
(
  trap 'kill "$nap" 2>/dev/null; exit 0' TERM
  sleep "$VORLUNE_TEST_REPORT_AFTER" </dev/null >/dev/null 2>&1 &
  nap=$!
  wait "$nap" && report
) </dev/null &
watch=$!
"$@"
rc=$?
exit $rc
