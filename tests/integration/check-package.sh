#!/usr/bin/env bash
# Builds the Debian package as a packager would, from a build tree of its own (inside the
# test build, kept between runs), and checks it: the package is refused while the program
# has no launcher digest; with one, it has the files a desktop needs, a desktop entry that
# names the program's window class, a maintainer with an e-mail address, a copyright file,
# and Depends naming the package of every library the program links plus the fonts and
# sandbox programs it needs at run time, libcurl among them: the program loads it on the
# first download instead of linking it.
# Usage: check-package.sh <cmake> <cpack> <source dir> <build dir>
set -euo pipefail
cmake=$1
cpack=$2
source=$3
tree=$4/package-check
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "package: $*" >&2; exit 1; }
configure() {
  "$cmake" -S "$source" -B "$tree" -DVARNOSK_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNOSK_LAUNCHER_SHA256="$1" >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; fail "configure failed"; }
}
pack() { "$cpack" -G DEB --config "$tree/CPackConfig.cmake" -B "$1" >"$1.log" 2>&1; }

# Without a digest the program could never download the game launcher: no package.
configure ""
pack "$out/refused" && fail "a program without VARNOSK_LAUNCHER_SHA256 was packaged"
grep -q "refusing to package a program without the game launcher's digest" "$out/refused.log" ||
  { cat "$out/refused.log" >&2; fail "the refusal does not say why"; }
shopt -s nullglob
refused=("$out"/refused/*.deb)
[ ${#refused[@]} -eq 0 ] || fail "the refused build left ${refused[*]}"

configure "$(printf 'varnosk package check' | sha256sum | cut -d' ' -f1)"
"$cmake" --build "$tree" -j "$(nproc)" >"$out/build.log" 2>&1 ||
  { tail -n 50 "$out/build.log" >&2; fail "the package's build failed"; }
pack "$out/deb" || { cat "$out/deb.log" >&2; fail "cpack failed"; }
debs=("$out"/deb/varnosk_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one varnosk_*.deb, found ${#debs[@]}"
deb=${debs[0]}

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/varnosk ./usr/share/applications/varnosk.desktop \
  ./usr/share/icons/hicolor/64x64/apps/varnosk.png ./usr/share/icons/hicolor/256x256/apps/varnosk.png \
  ./usr/share/metainfo/com.varnosk.launcher.metainfo.xml ./usr/share/doc/varnosk/copyright; do
  grep -qxF "$f" <<<"$files" || fail "$f is not in the package"
done
dpkg-deb -x "$deb" "$out/root"

# The desktop entry: valid, and tying the program's windows and start-up feedback to it.
entry=$out/root/usr/share/applications/varnosk.desktop
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
for key in StartupWMClass=varnosk StartupNotify=true X-GNOME-SingleWindow=true; do
  grep -qxF "$key" "$entry" || fail "the desktop entry lacks $key"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+\.[^<>@ ]+>$' <<<"$maintainer" ||
  fail "the maintainer has no e-mail address: $maintainer"
head -n1 "$out/root/usr/share/doc/varnosk/copyright" |
  grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in the Debian copyright format"

# Depends as a list of package names (alternatives included, versions left out).
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$')
has() { grep -qxF "$1" <<<"$names" || fail "Depends lacks $1: $depends"; }

# The packaged program's libraries, each found in the installed package that holds it.
# Only this architecture's copies count (a 32-bit libc holds the same names).
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
needed=$(readelf -d "$out/root/usr/bin/varnosk" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for soname in $needed; do
  owner=$(dpkg-query -S "*/$arch/$soname" 2>/dev/null | grep -v '^diversion' | head -n1 |
    cut -d: -f1) || true
  [ -n "$owner" ] || fail "no installed package holds $soname"
  has "$owner"
done
# libcurl is loaded, not linked: dpkg-shlibdeps does not see it, Depends names it itself.
! grep -q '^libcurl' <<<"$needed" || fail "the program links libcurl"
grep -Eq '(^|, )libcurl4 \(>= 7\.85\.0\)(,|$)' <<<"$depends" ||
  fail "Depends lacks libcurl4 (>= 7.85.0): $depends"
has fonts-wqy-zenhei
has fonts-liberation
has bubblewrap
has xdg-dbus-proxy
[ "$(dpkg-deb -f "$deb" Recommends)" = wine ] || fail "Recommends is not wine"
echo "package: $(basename "$deb") ok ($maintainer)"
