#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test vnFiscor:
# the packages below (apt-get, needs root and the network) and the locales
# pt_BR.UTF-8 and en_US.UTF-8 (enabled in /etc/locale.gen, then locale-gen).
# Idempotent and quiet when everything is already there; as a user without
# root it names what is missing and how to install it.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libssl-dev openssl libxml2-dev libxml2-utils xmlsec1 libcurl4-openssl-dev
  libqrencode-dev libzint-dev fonts-dejavu-core fonts-liberation fonts-liberation2 poppler-utils zbar-tools
  locales tzdata ca-certificates
  qt6-qpa-plugins qt6-translations-l10n libqt6sql6-ibase firebird-dev firebird3.0-server-core firebird3.0-server firebird3.0-utils
  python3 python3-dbf python3-dbfread python3-aiosmtpd dbview
  libqt6sql6-mysql mariadb-server libcups2-dev
  libzip-dev libfreexl-dev python3-openpyxl python3-xlwt
  xvfb xdotool 7zip
  libcairo2-dev qpdf python3-reportlab
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Locales the locale-independence tests switch to.
need_locales=()
for l in pt_BR.UTF-8 en_US.UTF-8; do
  locale -a 2>/dev/null | grep -qi "^${l%%.*}\.utf-\?8$" || need_locales+=("$l")
done

((${#missing[@]} + ${#need_locales[@]})) || exit 0

# Root runs the commands itself; anyone else through sudo, when there is one.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: not root and no sudo; missing:" >&2
    ((${#missing[@]})) && echo "  packages: ${missing[*]}" >&2
    ((${#need_locales[@]})) && echo "  locales:  ${need_locales[*]}" >&2
    echo "Run it as root (or with sudo): bash scripts/install-deps.sh" >&2
    exit 1
  fi
  as_root=(sudo)
fi

if ((${#missing[@]})); then
  echo "install-deps.sh: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ((${#need_locales[@]})); then
  echo "install-deps.sh: generating the locales ${need_locales[*]}" >&2
  for l in "${need_locales[@]}"; do
    "${as_root[@]}" sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${as_root[@]}" locale-gen >/dev/null
fi
