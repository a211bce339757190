#!/usr/bin/env bash
# Builds the Debian package from the build tree, as a packager would, into a fresh
# directory, and checks it: the files a desktop needs, and Depends naming the package of
# every library the program links plus the fonts and sandbox programs it needs at run time.
# Usage: check-package.sh <cpack> <build dir>
set -euo pipefail
cpack=$1
build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
debs=("$out"/varnosk_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one varnosk_*.deb, found ${#debs[@]}"
deb=${debs[0]}

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/varnosk ./usr/share/applications/varnosk.desktop \
  ./usr/share/icons/hicolor/64x64/apps/varnosk.png ./usr/share/icons/hicolor/256x256/apps/varnosk.png \
  ./usr/share/metainfo/com.varnosk.launcher.metainfo.xml; do
  grep -qxF "$f" <<<"$files" || fail "$f is not in the package"
done

# Depends as a list of package names (alternatives included, versions left out).
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$')
has() { grep -qxF "$1" <<<"$names" || fail "Depends lacks $1: $depends"; }

# The packaged program's libraries, each found in the installed package that holds it.
dpkg-deb -x "$deb" "$out/root"
# Only this architecture's copies count (a 32-bit libc holds the same names).
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
for soname in $(readelf -d "$out/root/usr/bin/varnosk" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  owner=$(dpkg-query -S "*/$arch/$soname" 2>/dev/null | grep -v '^diversion' | head -n1 |
    cut -d: -f1) || true
  [ -n "$owner" ] || fail "no installed package holds $soname"
  has "$owner"
done
has fonts-wqy-zenhei
has fonts-liberation
has bubblewrap
has xdg-dbus-proxy
[ "$(dpkg-deb -f "$deb" Recommends)" = wine ] || fail "Recommends is not wine"
echo "package: $(basename "$deb") ok"
