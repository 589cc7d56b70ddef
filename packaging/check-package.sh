#!/usr/bin/env bash
# Checks the Debian packages of a build: makes them with CPack (atacor, the
# programs, and atacor-data, the sample data set for every architecture, on
# which atacor depends), unpacks both into a scratch root with dpkg-deb -x (no
# root needed), checks that they hold what a desktop program ships, each what
# belongs to it, runs the unpacked programs from an unrelated directory
# (atacor-cli must find the data installed beside it and answer as the build
# tree does) and runs lintian, which must report no error.
#   packaging/check-package.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

fail() { echo "check-package: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
rm -f "$build"/atacor_*.deb "$build"/atacor-data_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$build"/atacor_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no atacor_${version}_*.deb in $build"
data_deb=$build/atacor-data_${version}_all.deb
[ -f "$data_deb" ] || fail "no atacor-data_${version}_all.deb in $build"

# The data are a package of their own, for every architecture, that the
# programs depend on in their version; neither holds the other's files.
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "atacor-data is not Architecture: all"
dpkg-deb -f "$deb" Depends | grep -q "atacor-data (= $version)" || fail "atacor does not depend on atacor-data (= $version)"
dpkg-deb -c "$deb" | grep -q "usr/share/atacor/data/" && fail "atacor holds files of the data set"
others=$(dpkg-deb -c "$data_deb" | grep -E -v "usr/share/atacor/data/|usr/share/doc/atacor-data/|/$" || true)
[ -z "$others" ] || fail "atacor-data holds other files: $others"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$data_deb" "$root"
mkdir -p "$scratch/elsewhere" "$scratch/home"

missing=()
for f in usr/bin/atacor usr/bin/atacor-cli usr/bin/atacor-import \
         usr/share/applications/cl.atacor.Atacor.desktop usr/share/metainfo/cl.atacor.Atacor.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/atacor.svg usr/share/icons/hicolor/48x48/apps/atacor.png \
         usr/share/icons/hicolor/256x256/apps/atacor.png usr/share/doc/atacor/copyright \
         usr/share/doc/atacor-data/copyright usr/share/doc/atacor-data/README.md \
         usr/share/man/man1/atacor.1.gz usr/share/man/man1/atacor-cli.1.gz usr/share/man/man1/atacor-import.1.gz \
         usr/share/atacor/data/evapo.txt usr/share/atacor/data/MODETP.tif usr/share/atacor/data/REGIONES \
         usr/share/atacor/data/cultivos.txt \
         usr/bin/atacor-wms usr/share/man/man1/atacor-wms.1.gz lib/systemd/system/atacor-wms.service \
         etc/nginx/sites-available/atacor-wms; do
  [ -e "$root/$f" ] || missing+=("$f")
done
# Every program of the package has its man page.
for p in "$root"/usr/bin/*; do
  [ -e "$root/usr/share/man/man1/$(basename "$p").1.gz" ] || missing+=("man page of $(basename "$p")")
done
[ ${#missing[@]} -eq 0 ] || fail "missing from the package: ${missing[*]}"

# The unpacked programs, started from an unrelated directory with an empty
# home: every one knows its version, and atacor-cli finds the data installed
# beside it without being told.
run() { (cd "$scratch/elsewhere" && env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" "$@"); }
for p in "$root"/usr/bin/*; do
  got=$(run "$p" --version) || fail "$(basename "$p") --version failed"
  [ "$got" = "$(basename "$p") $version" ] || fail "$(basename "$p") --version printed '$got'"
done
point=(REGIONES/5_METRO 346816 6296840)
installed=$(run "$root/usr/bin/atacor-cli" report "${point[@]}") || fail "installed atacor-cli report failed"
expected=$("$build/viewer/cli/atacor-cli" --data "$build/data/sample" report "${point[@]}")
[ "$installed" = "$expected" ] || fail "installed atacor-cli report differs from the build tree's"
grep -q "Evapotranspiraci" <<<"$installed" || fail "the report has no evapotranspiration line"
# The crop table ships with the data: a report with a crop answers as the build tree's.
installed=$(run "$root/usr/bin/atacor-cli" report --cultivo "vid de mesa" "${point[@]}") ||
  fail "installed atacor-cli report --cultivo failed"
expected=$("$build/viewer/cli/atacor-cli" --data "$build/data/sample" report --cultivo "vid de mesa" "${point[@]}")
[ "$installed" = "$expected" ] || fail "installed atacor-cli report --cultivo differs from the build tree's"
# render runs the full program installed in libexec; the picture lands where the caller is.
run "$root/usr/bin/atacor-cli" render Chile -o map.png --size 120x200 || fail "installed atacor-cli render failed"
[ -s "$scratch/elsewhere/map.png" ] || fail "installed atacor-cli render wrote no map.png in the caller's directory"

# The map service finds the installed data too and answers a GetCapabilities
# (asked through bash's own /dev/tcp: no HTTP client needed).
wms_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Started as run starts the others, its own process (so that it gets the signal).
(cd "$scratch/elsewhere" && exec env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" \
  "$root/usr/bin/atacor-wms" --port "$wms_port" --listen 127.0.0.1 --threads 2 >/dev/null 2>"$scratch/wms.log") &
wms_pid=$!
capabilities=""
for _ in $(seq 300); do
  if { exec 3<>"/dev/tcp/127.0.0.1/$wms_port"; } 2>/dev/null; then
    printf 'GET /wms?SERVICE=WMS&REQUEST=GetCapabilities HTTP/1.0\r\nHost: localhost\r\n\r\n' >&3
    capabilities=$(cat <&3)
    exec 3<&-
    break
  fi
  sleep 0.1
done
kill "$wms_pid" && wait "$wms_pid" || fail "installed atacor-wms did not end cleanly: $(cat "$scratch/wms.log")"
grep -q "<WMS_Capabilities" <<<"$capabilities" || fail "installed atacor-wms gave no capabilities: $(cat "$scratch/wms.log")"
grep -q "<Name>5_METRO</Name>" <<<"$capabilities" || fail "installed atacor-wms does not offer the sample regions"
# The nginx site is a configuration file the administrator may edit.
dpkg-deb -I "$deb" conffiles 2>/dev/null | grep -qx /etc/nginx/sites-available/atacor-wms ||
  fail "the nginx site is not a conffile"
if command -v systemd-analyze >/dev/null && [ -d /run/systemd/system ]; then
  systemd-analyze verify "$root/lib/systemd/system/atacor-wms.service" 2>&1 | grep -v "atacor-wms: not found" || true
fi

# Menu entry, AppStream metadata and man pages as their tools read them.
if command -v desktop-file-validate >/dev/null; then
  # Hints too: an entry with two main categories shows twice in some menus.
  hints=$(desktop-file-validate "$root"/usr/share/applications/*.desktop 2>&1) || fail "desktop entry invalid: $hints"
  [ -z "$hints" ] || fail "desktop entry: $hints"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log" >&2; fail "AppStream metadata invalid"; }
fi
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $(basename "$page"): $warnings"
done

command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup.sh installs it)"
lintian --fail-on error "$deb" "$data_deb" >"$scratch/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
[ "${status:-0}" -eq 0 ] || fail "lintian reports errors"
echo "check-package: $(basename "$deb") and $(basename "$data_deb") hold every file, run from a scratch root, lintian without errors"
