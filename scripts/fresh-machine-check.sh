#!/usr/bin/env bash
# Proves the README's test command on a fresh minimal Debian 12: builds a
# minbase root with debootstrap from the mirror this machine's apt uses, puts
# the committed tree (git archive HEAD) and ../shared in it, runs
# `bash scripts/test.sh` inside and prints the times and the test summary.
# Run by hand, as root; everything it mounts is unmounted on exit.
#
#   sudo bash scripts/fresh-machine-check.sh      # keeps the root: KEEP_ROOT=1
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
shared=$(cd "$here/../shared" && pwd)
suite=bookworm

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine-check.sh: must run as root (debootstrap, chroot and mounts)" >&2
  exit 1
fi

if ! command -v debootstrap >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null 2>&1 || {
    echo "fresh-machine-check.sh: cannot install debootstrap" >&2
    exit 1
  }
fi

# The first Debian mirror of this machine's apt sources that serves the suite.
apt_mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" '
      function flush() { if (uris != "" && found) { print uris; exit } uris = ""; found = 0 }
      /^[[:space:]]*$/ { flush(); next }
      /^URIs:/ { uris = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }
      END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -E 's/\[[^]]*\]//' "$f" | awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2 }'
  done
}
mirror=$(apt_mirror | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}

root=$(mktemp -d /tmp/vnf-fresh-root.XXXXXX)
chmod 755 "$root"  # the root of the new system: readable by its own users (apt's _apt)
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  if [ -n "${KEEP_ROOT:-}" ]; then
    echo "root kept in $root"
  elif ! findmnt -rn -o TARGET | grep -q "^$root"; then
    rm -rf --one-file-system "$root"
  else
    echo "fresh-machine-check.sh: $root still has mounts; not removed" >&2
  fi
}
trap cleanup EXIT

mount_in() {  # mount_in TARGET MOUNT-ARGS...
  local target="$root$1"
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

clock() { date +%s; }
elapsed() { echo "$(($2 - $1)) s"; }

echo "mirror: $mirror"
echo "root:   $root"

t0=$(clock)
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  tail -n 20 "$root.debootstrap.log" >&2
  exit 1
}
rm -f "$root.debootstrap.log"
t1=$(clock)

mkdir -p "$root/work/vnfiscor" "$root/work/shared"
git -C "$here" archive HEAD | tar -x -C "$root/work/vnfiscor"
cp -a "$shared/." "$root/work/shared/"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
mount_in /tmp -t tmpfs tmpfs

# The README's test command, its lines stamped where the build and the tests begin.
log="$root/work/test.log"
t2=$(clock)
tb="" tt=""
set +e
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'cd /work/vnfiscor && bash scripts/test.sh' >"$log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  [ -n "$tb" ] || ! grep -q '^\[1/' "$log" || tb=$(clock)
  [ -n "$tt" ] || ! grep -q '^Test project' "$log" || tt=$(clock)
  sleep 1
done
wait "$pid"
rc=$?
set -e
t3=$(clock)
tb=${tb:-$t3} tt=${tt:-$t3}

echo "--- last lines of the test command"
grep -E '^[0-9]+% tests passed|tests failed out of|^The following tests|^[[:space:]]+[0-9]+ - |Total Test time|Disabled|Skipped|warning:' "$log" | tail -n 40 || true
tail -n 5 "$log"
echo "--- times"
echo "debootstrap:          $(elapsed "$t0" "$t1")"
echo "packages, configure:  $(elapsed "$t2" "$tb")"
echo "build:                $(elapsed "$tb" "$tt")"
echo "tests:                $(elapsed "$tt" "$t3")"
echo "total:                $(elapsed "$t0" "$t3")"
echo "exit code of scripts/test.sh: $rc"
exit "$rc"
