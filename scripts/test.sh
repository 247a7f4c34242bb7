#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest, three times:
# the normal build (build), the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan), and each fuzz target briefly over its corpus (build-fuzz). Prints the time of
# each stage at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# The test settings files hold zones at 10.x addresses: pings stay on this machine.
export ZONARIUM_PING=loopback

stage_times=()
# CPU seconds of every finished child so far (user and system) into cpu_now. "times" must run
# in this shell, not in a subshell, to see this shell's children.
cpu_file="$(mktemp)"
children_cpu() {
  times >"$cpu_file"
  cpu_now=$(awk 'NR == 2 {
    split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
    "$cpu_file")
}
stage() {
  local name="$1"; shift
  local started=$SECONDS cpu
  children_cpu
  cpu=$cpu_now
  echo "== $name"
  # A failed stage still gets its time; the steps inside chain with && for that reason.
  local status=0
  "$@" || status=$?
  children_cpu
  stage_times+=("$(printf '%-18s %5d s, CPU %5d s%s' "$name" $((SECONDS - started)) \
    $((cpu_now - cpu)) "$([ "$status" -eq 0 ] || echo ', failed')")")
  [ "$status" -eq 0 ] || exit "$status"
}
report_times() {
  echo "== Stage times (wall clock, and CPU time of all processes)"
  printf '%s\n' "${stage_times[@]}"
  rm -f "$cpu_file"
}
trap report_times EXIT

build_and_test() {
  local build="$1"; shift
  zonarium_configure "$build" -DZONARIUM_TESTS=ON "$@" &&
    cmake --build "$build" &&
    (cd "$build" && ctest --output-on-failure --timeout 300)
}

stage "install packages" zonarium_install "${zonarium_packages[@]}" "${zonarium_test_packages[@]}"
stage "build and test" build_and_test "$ZONARIUM_ROOT/build" -DZONARIUM_WERROR=ON
# Light optimisation and line tables only: quicker to build, still a file and line for every
# frame of a report.
stage "sanitizers" build_and_test "$ZONARIUM_ROOT/build-asan" -DZONARIUM_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"

# The fuzz targets build with clang; ctest there runs each target briefly over its corpus so
# that none of them rots. Each run lasts its few seconds whatever else runs, so they run side
# by side, one a core.
fuzz() {
  zonarium_configure "$ZONARIUM_ROOT/build-fuzz" -DZONARIUM_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 &&
    cmake --build "$ZONARIUM_ROOT/build-fuzz" --target zonarium_fuzzers &&
    (cd "$ZONARIUM_ROOT/build-fuzz" && ctest --output-on-failure --timeout 300 -j "$(nproc)")
}
stage "fuzz targets" fuzz
