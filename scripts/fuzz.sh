#!/usr/bin/env bash
# Usage: scripts/fuzz.sh SECONDS [TARGET...]
# Builds the fuzz targets with clang in build-fuzz and runs each named target (default: all
# fuzz_* executables) for SECONDS seconds on its working corpus in build-fuzz, which starts
# from the seeds in fuzz/corpus/<target>. Exits non-zero when any target finds a fault;
# crash inputs are kept in build-fuzz/fuzz/artifacts.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

zonarium_need_count "$0 SECONDS [TARGET...]" "${1:-}"
seconds="$1"
shift

zonarium_install "${zonarium_packages[@]}" "${zonarium_test_packages[@]}"
build="$ZONARIUM_ROOT/build-fuzz"
zonarium_configure "$build" -DZONARIUM_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$build" --target zonarium_fuzzers

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  while IFS= read -r exe; do
    targets+=("$(basename "$exe")")
  done < <(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
fi
if [ "${#targets[@]}" -eq 0 ]; then
  echo "No fuzz targets found in $build/fuzz" >&2
  exit 1
fi

artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
failed=()
for target in "${targets[@]}"; do
  # Accept both "byte_text" and "fuzz_byte_text".
  [[ "$target" == fuzz_* ]] || target="fuzz_$target"
  exe="$build/fuzz/$target"
  if [ ! -x "$exe" ]; then
    echo "Unknown fuzz target: $target" >&2
    failed+=("$target")
    continue
  fi
  work="$build/fuzz/corpus/$target"
  mkdir -p "$work"
  if [ -d "$ZONARIUM_ROOT/fuzz/corpus/$target" ]; then
    cp -R "$ZONARIUM_ROOT/fuzz/corpus/$target/." "$work/"
  fi
  echo "== $target: ${seconds}s"
  if ! (cd "$build/fuzz" && "$exe" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$work"); then
    failed+=("$target")
  fi
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "Fuzzing failed: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
echo "Fuzzing passed: ${targets[*]}"
