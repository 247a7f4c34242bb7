#!/usr/bin/env bash
# Installs what is missing, builds and starts Zonarium.
#   scripts/run.sh          the program, with your own settings
#   scripts/run.sh --demo   the program in a demo folder, downloading from the project's own
#                           directory server on 127.0.0.1 with sample zones
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

zonarium_install "${zonarium_packages[@]}"
zonarium_configure "$ZONARIUM_ROOT/build"

if [ "${1:-}" != "--demo" ]; then
  cmake --build "$ZONARIUM_ROOT/build" --target zonarium
  exec "$ZONARIUM_ROOT/build/zonarium" "$@"
fi

cmake --build "$ZONARIUM_ROOT/build" --target zonarium zonarium-dirserver
demo="$ZONARIUM_ROOT/build/demo"
mkdir -p "$demo"
# The program keeps its settings beside itself, so a copy in the demo folder never touches
# your own; the game's registry is a Wine prefix of the demo's own too.
cp "$ZONARIUM_ROOT/build/zonarium" "$demo/zonarium"
export WINEPREFIX="$demo/wine"
# The demo's zones answer pings on this machine; nothing is pinged anywhere else.
export ZONARIUM_PING=loopback

# Quiet, so that it prints the listening line and nothing more: no one reads its output after
# that line, and a full pipe would stop the server.
coproc server { exec "$ZONARIUM_ROOT/build/zonarium-dirserver" --port 0 --quiet \
  --zones "$ZONARIUM_ROOT/tools/dirserver/sample-zones.txt" \
  --answer-pings --ping-delay "${ZONARIUM_DEMO_PING_DELAY:-40}" --ping-loss 0.05 --vary-players; }
trap 'kill "$server_PID" 2>/dev/null || true' EXIT
read -r listening <&"${server[0]}"
port="${listening##*:}"
echo "Demo directory server: $listening"
# The settings keep the port as a signed 16-bit number.
if [ "$port" -gt 32767 ]; then port=$((port - 65536)); fi

# A first demo starts from settings that point at the demo server; later ones keep what the
# demo saved and only follow the server to its new port.
if [ -f "$demo/Zonarium.ini" ]; then
  sed -i "s/^Port=.*/Port=$port\r/" "$demo/Zonarium.ini"
else
  printf '[Directory Servers]\r\nServer1=127.0.0.1\r\nCurrent=0\r\nPort=%s\r\n[View]\r\nPing=True\r\n' \
    "$port" > "$demo/Zonarium.ini"
fi
echo "Press Download (or F5) to fetch the sample zones."
"$demo/zonarium"
