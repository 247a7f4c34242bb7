#!/usr/bin/env bash
# Usage: scripts/soak.sh MINUTES
# Runs the program headless for MINUTES against the project's directory server on 127.0.0.1
# with its misbehaviours on, downloading automatically every second, and prints the program's
# memory (RSS) and open descriptors and the downloads the server saw, at the start, every
# minute and at the end. Exits non-zero when memory grew by 5 MB or more, a descriptor stayed
# open, or the program left more than one download without answering it to the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

zonarium_need_count "$0 MINUTES" "${1:-}"
minutes="$1"

zonarium_install "${zonarium_packages[@]}"
zonarium_configure "$ZONARIUM_ROOT/build"
cmake --build "$ZONARIUM_ROOT/build" --target zonarium zonarium-dirserver

scratch="$(mktemp -d)"
server_pid=""
program_pid=""
cleanup() {
  for pid in "$program_pid" "$server_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Every misbehaviour that still lets a download finish; a server that hangs up on purpose
# would end every session early.
server_log="$scratch/server.log"
"$ZONARIUM_ROOT/build/zonarium-dirserver" --port 0 --generate 300 \
  --repeat 0.2 --reorder --cluster --junk --drop 0.05 >"$server_log" &
server_pid=$!
for _ in $(seq 50); do
  grep -q '^listening on' "$server_log" && break
  sleep 0.1
done
port="$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$server_log")"
[ -n "$port" ] || { echo "The directory server did not start" >&2; exit 1; }
if [ "$port" -gt 32767 ]; then port=$((port - 65536)); fi

# Settings beside the program: a portable copy that never touches the player's own.
cp "$ZONARIUM_ROOT/build/zonarium" "$scratch/zonarium"
printf '%s\r\n' '[Directory Servers]' 'Server1=127.0.0.1' 'Current=0' "Port=$port" \
  '[Misc]' 'Auto download=True' 'Download Time=5' 'Download Pause Time=1' \
  >"$scratch/Zonarium.ini"
(cd "$scratch" && QT_QPA_PLATFORM=offscreen WINEPREFIX="$scratch/wine" \
  XDG_CONFIG_HOME="$scratch/config" exec ./zonarium) &
program_pid=$!

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$program_pid/status"; }
descriptors() { find "/proc/$program_pid/fd" -mindepth 1 -maxdepth 1 | wc -l; }
# Downloads as the server saw them: a session starts with the key exchange (a repeated one
# does not start another) and ends when every piece was acknowledged, the client hung up or
# the server did; the server gives up on a piece left unacknowledged for about 6 seconds and
# forgets a client silent for 30.
downloads() {
  awk '
    $1 != "client" { next }
    / key .* answered / { if (!($2 in open)) { open[$2] = 1; started++ }; next }
    / every piece acknowledged$/ { n = "delivered" }
    / client disconnected$/ { n = "left" }
    / disconnected by the server on purpose$/ { n = "cut" }
    / no acknowledgement, gave up$/ { n = "gaveup" }
    / idle, forgotten$/ { n = "silent" }
    n != "" && ($2 in open) { delete open[$2]; ended[n]++ }
    { n = "" }
    END { printf "%d %d %d %d %d %d\n", started, ended["delivered"], ended["left"], ended["cut"],
          ended["gaveup"], ended["silent"] }
  ' "$server_log"
}
show() {
  local started delivered left cut gaveup silent
  read -r started delivered left cut gaveup silent <<<"$3"
  printf '%-6s RSS %6d kB, %3d fds; downloads: %d started, %d whole, %d ended early, ' \
    "$1" "$2" "$4" "$started" "$delivered" "$left"
  printf '%d unacknowledged, %d silent, %d running\n' \
    "$gaveup" "$silent" $((started - delivered - left - cut - gaveup - silent))
}

# The first figures once the window is up and a first download has run.
sleep 5
kill -0 "$program_pid" 2>/dev/null || { echo "The program stopped at start" >&2; exit 1; }
start_rss=$(rss_kb)
start_fds=$(descriptors)
show start "$start_rss" "$(downloads)" "$start_fds"

end_time=$((SECONDS + minutes * 60 - 5))
while [ "$SECONDS" -lt "$end_time" ]; do
  sleep 60 & wait $!
  kill -0 "$program_pid" 2>/dev/null || { echo "The program stopped" >&2; exit 1; }
  show "$((SECONDS / 60)) min" "$(rss_kb)" "$(downloads)" "$(descriptors)"
done
end_rss=$(rss_kb)
end_fds=$(descriptors)
kill -TERM "$program_pid"
wait "$program_pid" || true
program_pid=""
# Once the server forgot every silent client, each session has ended one way or another.
sleep 32
final="$(downloads)"
show end "$end_rss" "$final" "$end_fds"
# Kept for a closer look: a line for each stage of every session.
cp "$server_log" "$ZONARIUM_ROOT/build/soak-server.log"
echo "The server's log: build/soak-server.log"

read -r started delivered left cut gaveup silent <<<"$final"
grown=$((end_rss - start_rss))
failed=0
echo "Memory grew by $grown kB (goal: under 5120 kB)"
[ "$grown" -lt 5120 ] || failed=1
echo "Descriptors: $start_fds at the start, $end_fds at the end (goal: no more)"
[ "$end_fds" -le "$start_fds" ] || failed=1
# The download running when the program was stopped may be left behind.
stuck=$((gaveup + silent))
echo "Downloads the program stopped answering: $stuck of $started (goal: at most 1)"
[ "$stuck" -le 1 ] || failed=1
exit "$failed"
