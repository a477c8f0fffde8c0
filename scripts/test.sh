#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   BUILD_DIR       build folder (default: ./build)
#   VNF_SHARED_DIR  the shared folder of data, schemas and samples (default: ../shared)
#   JOBS            parallel build and test jobs (default: the number of processors)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$here/build}"
jobs="${JOBS:-$(nproc)}"

bash "$here/scripts/install-deps.sh"
shared=()
[ -z "${VNF_SHARED_DIR:-}" ] || shared=(-DVNF_SHARED_DIR="$VNF_SHARED_DIR")
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${shared[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
