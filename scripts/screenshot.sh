#!/usr/bin/env bash
# Takes a screenshot of the main window in a real X server (Xvfb) as a PNG:
#   scripts/screenshot.sh [OUTPUT.png]   (default: build/screenshot.png)
# The program runs in a scratch folder, so the screenshot never touches your own settings.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# The program may ping zones; here nothing leaves this machine.
export ZONARIUM_PING=loopback

zonarium_install "${zonarium_packages[@]}" xvfb xauth x11-apps imagemagick
zonarium_configure "$ZONARIUM_ROOT/build"
cmake --build "$ZONARIUM_ROOT/build" --target zonarium

output="${1:-$ZONARIUM_ROOT/build/screenshot.png}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$ZONARIUM_ROOT/build/zonarium" "$scratch/"
# A Zonarium.ini beside the program keeps its settings there, not in your config folder.
: > "$scratch/Zonarium.ini"

xvfb-run -a -s "-screen 0 800x700x24" bash -c '
  "$1/zonarium" & pid=$!
  sleep 2
  xwd -root -silent > "$1/screen.xwd"
  kill -TERM "$pid"; wait "$pid" || true
' _ "$scratch"
convert "$scratch/screen.xwd" "$output"
echo "Screenshot: $output"
