#!/usr/bin/env bash
# Starts a built or installed Veltrix as a new user would, offscreen, in French,
# and checks that it serves the editor and has found its data:
#   try-program.sh [--user NAME] PROGRAM
# With --user (root only) the program runs as that user. Passes when a poll on
# the WeDo board's port (the board chosen when nothing is saved) is answered
# with the French status text, which only the French language file gives
# (before Connect no board is in use, so the text names none).
# Every wait is bounded; the program is closed whatever happens. Exits 77 when
# the port is taken already (a Veltrix runs on this machine).
set -euo pipefail

user=""
if [ "${1:-}" = "--user" ]; then
  user="$2"
  shift 2
fi
program="${1:?usage: try-program.sh [--user NAME] PROGRAM}"

port=17301
want="_problem Le module Veltrix ne communique pas avec"
start_budget=30  # seconds until the first answer
stop_budget=10   # seconds to end after being told to

fail() {
  echo "try-program: $*" >&2
  exit 1
}

[ -x "$program" ] || fail "$program is not an executable program"
if curl -s --max-time 1 "http://127.0.0.1:$port/poll" >/dev/null 2>&1; then
  echo "try-program: port $port is taken: close the Veltrix that runs already" >&2
  exit 77
fi

home="$(mktemp -d)"
log="$home/program.log"
mkdir -m 700 "$home/runtime"
pid=""
finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap finish EXIT

run_as=()
if [ -n "$user" ]; then
  id "$user" >/dev/null 2>&1 || fail "no user $user"
  chown -R "$user:" "$home"
  run_as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups)
fi

# A fresh home: no saved board, no saved language, documents of its own. Each
# step execs the next, so $! is the program itself.
(
  cd "$home"
  exec "${run_as[@]}" env HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_RUNTIME_DIR="$home/runtime" \
    QT_QPA_PLATFORM=offscreen \
    "$program" /French >"$log" 2>&1
) &
pid=$!

answer=""
deadline=$((SECONDS + start_budget))
while [ "$SECONDS" -lt "$deadline" ]; do
  kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; fail "the program ended before it answered"; }
  if answer="$(curl -s --max-time 2 "http://127.0.0.1:$port/poll")" && [ -n "$answer" ]; then break; fi
  sleep 0.2
done
[ -n "$answer" ] || { cat "$log" >&2; fail "no answer to a poll on port $port within ${start_budget}s"; }

echo "try-program: poll answer: $(printf '%s' "$answer" | tr '\r\n' '  ')"
printf '%s\n' "$answer" | grep -q "^$want" || fail "the poll answer is not in French"
if [ -n "$user" ]; then
  owner="$(awk '/^Uid:/ { print $3 }' "/proc/$pid/status" 2>/dev/null || true)"  # the effective id
  [ "$owner" = "$(id -u "$user")" ] || fail "the program ran as user id ${owner:-unknown}, not as $user"
fi

kill -TERM "$pid"
deadline=$((SECONDS + stop_budget))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end within ${stop_budget}s of being told to"
pid=""
echo "try-program: $program answered in French and closed"
