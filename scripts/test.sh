#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

zonarium_install "${zonarium_packages[@]}"
zonarium_configure "$ZONARIUM_ROOT/build" -DZONARIUM_WERROR=ON
cmake --build "$ZONARIUM_ROOT/build"
(cd "$ZONARIUM_ROOT/build" && ctest --output-on-failure --timeout 300)

# The fuzz targets build with clang in a folder of their own; ctest there runs each
# target briefly over its corpus so that none of them rots.
zonarium_configure "$ZONARIUM_ROOT/build-fuzz" -DZONARIUM_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$ZONARIUM_ROOT/build-fuzz" --target zonarium_fuzzers
(cd "$ZONARIUM_ROOT/build-fuzz" && ctest --output-on-failure --timeout 300)
