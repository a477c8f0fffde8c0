#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test vnFiscor.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libssl-dev openssl libxml2-dev libxml2-utils xmlsec1 libcurl4-openssl-dev
  libqrencode-dev libzint-dev fonts-liberation fonts-liberation2 poppler-utils zbar-tools
  locales tzdata ca-certificates
  qt6-qpa-plugins libqt6sql6-ibase firebird-dev firebird3.0-server-core firebird3.0-utils
  python3 python3-dbf python3-dbfread dbview
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Sets sudo_cmd to what runs a command as root, or stops saying what is missing.
as_root() {
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] && return
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
    return
  fi
  echo "install-deps.sh: missing $*" >&2
  echo "install-deps.sh: run it as root or with sudo to install them" >&2
  exit 1
}

if ((${#missing[@]})); then
  as_root "packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Locales the locale-independence tests switch to.
need_locales=()
for l in pt_BR.UTF-8 en_US.UTF-8; do
  locale -a 2>/dev/null | grep -qi "^${l%%.*}\.utf-\?8$" || need_locales+=("$l")
done
if ((${#need_locales[@]})); then
  as_root "locales: ${need_locales[*]}"
  for l in "${need_locales[@]}"; do
    "${sudo_cmd[@]}" sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
