#!/usr/bin/env bash
# Installs what is missing, builds vnFiscor (with its .xls reader
# vnFiscorXls beside it) and vnRenova, puts vnRenova in the program folder
# and starts vnFiscor. When the program
# folder holds no settings file yet, it first sets up a demo installation
# there (settings, embedded database with ADMIN, demo company, products and a
# customer, a small legacy DBF folder) and prints the ADMIN password it made.
#   VNFISCOR_HOME   the program folder (default: $XDG_DATA_HOME/vnFiscor,
#                   that is ~/.local/share/vnFiscor)
#   BUILD_DIR       build folder (default: ./build)
#   VNF_SHARED_DIR  the shared folder of data, schemas and samples (default: ../shared)
#   JOBS            parallel build jobs (default: every processor this process may use)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$here/build}"
jobs="${JOBS:-$(nproc)}"
export VNFISCOR_HOME="${VNFISCOR_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/vnFiscor}"

bash "$here/scripts/install-deps.sh"
shared=()
[ -z "${VNF_SHARED_DIR:-}" ] || shared=(-DVNF_SHARED_DIR="$VNF_SHARED_DIR")
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${shared[@]}" >/dev/null
if [ ! -x "$build/src/app/vnFiscor" ]; then
  echo "run.sh: first build of vnFiscor, its set-up tool and vnRenova with $jobs jobs at once: some 15 minutes" \
       "of compiler time (about 8 minutes on 2 free cores), less from a filled compiler cache" >&2
fi
cmake --build "$build" -j "$jobs" --target vnFiscor vnFiscorSetup vnRenova

if [ ! -f "$VNFISCOR_HOME/vnFiscor.ini" ]; then
  mkdir -p "$VNFISCOR_HOME"
  "$build/src/app/vnFiscorSetup"
fi
# The updater lives in the program folder, where "ATUALIZAR SISTEMA" starts it.
install -m 0755 "$build/src/updater/vnRenova" "$VNFISCOR_HOME/vnRenova"
exec "$build/src/app/vnFiscor"
