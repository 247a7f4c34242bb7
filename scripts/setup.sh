#!/usr/bin/env bash
# Shared set-up of the scripts: installs the Debian packages a build needs (only those
# missing, so a second run is quick) and configures a build folder.
set -euo pipefail

ZONARIUM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ZONARIUM_ROOT

# What the program and the demo's directory server need. The program carries a Windows-side
# helper cross-compiled with mingw-w64, and runs it and the game under Wine; the zone history
# lives in SQLite. lld links much faster than the default linker.
zonarium_packages=(
  cmake ninja-build g++ lld pkg-config
  qt6-base-dev libgl-dev libsqlite3-dev
  g++-mingw-w64-x86-64 wine wine64
)
# What the tests, benchmarks and fuzz targets add (setpriv and unshare are in util-linux; the
# Wine tests give Wine a display of its own with Xvfb; the package test makes the Debian
# package with dpkg-shlibdeps and validates its desktop entry and AppStream metadata; the
# notification tests run a private bus with dbus-daemon).
zonarium_test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev util-linux xvfb
  dpkg-dev file desktop-file-utils appstream
  dbus-daemon
)

zonarium_install() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    # Through env: sudo drops DEBIAN_FRONTEND from the environment.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Stops with the usage line unless the argument is a whole number above zero.
zonarium_need_count() {
  local usage="$1" value="${2:-}"
  if ! [[ "$value" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $usage" >&2
    exit 2
  fi
}

zonarium_configure() {
  local build_dir="$1"; shift
  cmake -S "$ZONARIUM_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
