#!/usr/bin/env bash
# Builds the Debian package as a packager would, with scripts/package in a build tree of its
# own (inside the test build, kept between runs), and checks it: the package is refused
# while the program has no launcher digest or still points at the demo's loopback servers;
# with them, lintian finds no error and no warning (-EvIL +pedantic), the program is
# hardened and its debug symbols are in the dbgsym package beside it, and the package has
# the files a desktop needs, a manual page, a desktop entry that names the program's window
# class, a maintainer with an e-mail address, a changelog and a copyright file, and Depends
# naming the package of every library the program links plus the fonts and sandbox
# programs it needs at run time, libcurl among them: the program loads it on the first
# download instead of linking it.
# Usage: check-package.sh <cmake> <cpack> <source dir> <build dir>
set -euo pipefail
cmake=$1
cpack=$2
source=$3
refused_tree=$4/package-refused
tree=$4/package-test
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "package: $*" >&2; exit 1; }
digest=$(printf 'varnosk package check' | sha256sum | cut -d' ' -f1)

# Refused before anything is built: cpack reads its checks first.
refuse() {  # <why> <expected message> <cmake -D arguments...>
  local why=$1 message=$2
  shift 2
  "$cmake" -S "$source" -B "$refused_tree" -G Ninja -DVARNOSK_BUILD_TESTS=OFF \
    -DVARNOSK_PORTAL_HOST=https://portal.example -DVARNOSK_CDN_HOST=https://cdn.example \
    -DVARNOSK_LAUNCHER_SHA256="$digest" -DVARNOSK_DEMO_PACKAGE=OFF "$@" >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; fail "configure failed"; }
  rm -rf "$out/refused"
  "$cpack" -G DEB --config "$refused_tree/CPackConfig.cmake" -B "$out/refused" \
    >"$out/refused.log" 2>&1 && fail "a program $why was packaged"
  # cmake wraps the message's lines.
  tr -s '\n ' '  ' <"$out/refused.log" | grep -qF "$message" || { cat "$out/refused.log" >&2; fail "the refusal of a program $why does not say why"; }
  shopt -s nullglob
  local left=("$out"/refused/*.deb)
  shopt -u nullglob
  [ ${#left[@]} -eq 0 ] || fail "the refused build left ${left[*]}"
}
# Without a digest the program could never download the game launcher.
refuse "without VARNOSK_LAUNCHER_SHA256" "refusing to package a program without the game launcher's digest" \
  -DVARNOSK_LAUNCHER_SHA256=
# Players have no demo portal or CDN on their machine.
refuse "for the demo portal" "VARNOSK_PORTAL_HOST is this machine's" -DVARNOSK_PORTAL_HOST=127.0.0.1:47110
refuse "for the demo CDN" "VARNOSK_CDN_HOST is this machine's" -DVARNOSK_CDN_HOST=http://localhost:8080

"$source/scripts/package" --portal https://portal.example --cdn https://cdn.example \
  --sha256 "$digest" --tree "$tree" --out "$out/deb" >"$out/package.log" 2>&1 ||
  { tail -n 50 "$out/package.log" >&2; fail "scripts/package failed"; }
shopt -s nullglob
debs=("$out"/deb/varnosk_*.deb)
symbols=("$out"/deb/varnosk-dbgsym_*.ddeb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail "expected one varnosk_*.deb, found ${#debs[@]}"
[ ${#symbols[@]} -eq 1 ] || fail "expected one varnosk-dbgsym_*.ddeb, found ${#symbols[@]}"
deb=${debs[0]}

# What a distribution's checker says: nothing at error or warning level, no hardening hint
# at any level, and an override only with its reason on the comment line above it.
for package in "$deb" "${symbols[0]}"; do
  status=0
  lintian -EvIL +pedantic --fail-on error,warning "$package" >"$out/lintian.log" 2>&1 || status=$?
  [ $status -eq 0 ] && ! grep -q 'hardening-' "$out/lintian.log" ||
    { cat "$out/lintian.log" >&2; fail "lintian (exit $status): $(grep -c '^E: ' "$out/lintian.log") errors, $(grep -c '^W: ' "$out/lintian.log") warnings in $(basename "$package")"; }
done
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/games/varnosk ./usr/share/man/man6/varnosk.6.gz ./usr/share/doc/varnosk/changelog.gz \
  ./usr/share/applications/varnosk.desktop \
  ./usr/share/icons/hicolor/64x64/apps/varnosk.png ./usr/share/icons/hicolor/256x256/apps/varnosk.png \
  ./usr/share/metainfo/com.varnosk.launcher.metainfo.xml ./usr/share/doc/varnosk/copyright; do
  grep -qxF "$f" <<<"$files" || fail "$f is not in the package"
done
dpkg-deb -x "$deb" "$out/root"
overrides=$out/root/usr/share/lintian/overrides/varnosk
if [ -f "$overrides" ]; then
  awk '!/^#/ && NF && prev !~ /^#/ { bad = 1 } { prev = $0 } END { exit bad }' "$overrides" ||
    fail "a lintian override without its reason above it: $(cat "$overrides")"
fi
# Hardened as Debian builds: relocations read-only and bound at start, position-independent;
# and stripped, with the symbols found through the build id in the dbgsym package.
program=$out/root/usr/games/varnosk
dynamic=$(readelf -dW "$program") segments=$(readelf -lW "$program")
header=$(readelf -hW "$program") sections=$(readelf -SW "$program")
grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "the program is not linked with -z now"
grep -q GNU_RELRO <<<"$segments" || fail "the program has no read-only relocations"
grep -q 'DYN (Position-Independent' <<<"$header" || fail "the program is not PIE"
! grep -q '\.debug_info' <<<"$sections" || fail "the program is not stripped"
build_id=$(readelf -n "$program" | sed -n 's/.*Build ID: //p')
grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" <<<"$(dpkg-deb -c "${symbols[0]}")" ||
  fail "the dbgsym package has no symbols for build id $build_id"

# The desktop entry: valid, and tying the program's windows and start-up feedback to it.
entry=$out/root/usr/share/applications/varnosk.desktop
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
for key in StartupWMClass=varnosk StartupNotify=true X-GNOME-SingleWindow=true; do
  grep -qxF "$key" "$entry" || fail "the desktop entry lacks $key"
done
grep -q '^Keywords=.' "$entry" || fail "the desktop entry has no Keywords"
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
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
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
