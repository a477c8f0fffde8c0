#!/bin/bash
# Runs one fuzz target of a build made with -DVNF_FUZZ=ON (see the README):
#
#   fuzz/run.sh TARGET [SECONDS] [BUILD_DIR]      # e.g. fuzz/run.sh xlsx_fuzz 600 build-fuzz
#
# at the lowest priority, for SECONDS (600), stopping at the first crash,
# leak, allocation over 256 MB or run over 10 s (45 s for xls_fuzz, whose
# reading process has its own bound of 30 s). The seeds are made anew in
# BUILD_DIR/fuzz/seeds (fuzz/make_seeds.py, with the shared folder's samples
# and the shipped templates, read where they are); what the fuzzer finds
# stays in BUILD_DIR/fuzz/corpus/TARGET, a crash in BUILD_DIR/fuzz/crash-*.
# The closing lines give the runs, the coverage and the peak memory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
target=${1:?"usage: fuzz/run.sh TARGET [SECONDS] [BUILD_DIR]"}
seconds=${2:-600}
build=$(cd "${3:-$here/../build-fuzz}" && pwd)
shared=${VNF_SHARED_DIR:-$here/../../shared}
binary=$build/fuzz/$target
[ -x "$binary" ] || { echo "$binary not built: cmake --build $build --target fuzz_targets" >&2; exit 2; }

seeds=$build/fuzz/seeds
rm -rf "$seeds/$target"
/usr/bin/python3 "$here/make_seeds.py" "$seeds" "$shared" "$here/../templates"
corpus=$build/fuzz/corpus/$target
mkdir -p "$corpus" "$seeds/$target"

# The .xls target waits on its reading process, which the reader itself
# ends at 30 s: a slow run of the library is that bound's, not a hang here.
timeout=${FUZZ_TIMEOUT:-10}
[ "$target" = xls_fuzz ] && timeout=${FUZZ_TIMEOUT:-45}

cd "$build/fuzz"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export LSAN_OPTIONS=suppressions=$here/../cmake/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
exec nice -n 19 "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout="$timeout" \
    -print_final_stats=1 "$corpus" "$seeds/$target"
