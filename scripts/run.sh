#!/usr/bin/env bash
# Installs what is missing, builds and starts Zonarium.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

zonarium_install "${zonarium_packages[@]}"
zonarium_configure "$ZONARIUM_ROOT/build"
cmake --build "$ZONARIUM_ROOT/build" --target zonarium
exec "$ZONARIUM_ROOT/build/zonarium" "$@"
