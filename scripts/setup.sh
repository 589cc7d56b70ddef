#!/usr/bin/env bash
# Installs what building and testing Atacor needs (Debian 12 packages), then
# configures and builds the project in ./build. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ clang cmake ninja-build pkg-config
          qt6-base-dev libqt6printsupport6 qt6-qpa-plugins
          libgtest-dev libgmock-dev libbenchmark-dev
          libgdal-dev gdal-bin libtiff-tools libgeos-dev
          fonts-liberation fonts-dejavu-core
          libproj-dev
          unrtf poppler-utils python3-pil python3-gdal
          libreoffice-writer-nogui qt6-translations-l10n
          locales
          libzip-dev
          libcpp-httplib-dev libfcgi-dev libfcgi-bin libjs-leaflet zlib1g-dev
          python3-owslib python3-websocket chromium python3-qgis
          dpkg-dev lintian appstream desktop-file-utils man-db)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests read files under a decimal-comma locale too: numbers in files must
# not follow the user's settings.
if ! locale -a 2>/dev/null | grep -qix 'es_CL\.utf-\?8'; then
  $SUDO localedef -i es_CL -f UTF-8 es_CL.UTF-8
fi

# The build has no warning with Debian 12's gcc and clang. It stops on one only
# when ATACOR_WERROR=ON is in the environment (scripts/run-tests.sh sets it), so
# that another compiler's new warnings never stop a user's build; the setting
# stays in build/ until it is given again.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release ${ATACOR_WERROR:+-DATACOR_WERROR="$ATACOR_WERROR"}
cmake --build build -j "$(nproc)"
