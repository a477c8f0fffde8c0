#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test vnFiscor.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqrencode-dev zbar-tools libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libssl-dev openssl libxml2-dev libxml2-utils xmlsec1 libcurl4-openssl-dev
  libqrencode-dev libzint-dev fonts-liberation fonts-liberation2 poppler-utils zbar-tools
  locales tzdata
  qt6-qpa-plugins libqt6sql6-ibase firebird-dev firebird3.0-server-core firebird3.0-utils
  python3 python3-dbf python3-dbfread dbview
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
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
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  for l in "${need_locales[@]}"; do
    "${sudo_cmd[@]}" sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
