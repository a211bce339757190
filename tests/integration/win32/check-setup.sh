#!/usr/bin/env bash
# The Windows setup as a player meets it, under Wine, in a prefix of its own: booted afresh by
# the first case and shared by the others, in this order:
#   refused    the setup of a tree for the demo's servers and without a digest is refused
#   install    a silent setup installs the program, its uninstaller, the Start-menu shortcut
#              and the uninstall key (read back with wine reg query)
#   running    while the installed program runs, a silent setup or uninstall ends with 3
#              and changes nothing; the installed program shows its skin on the screen
#   publisher  scripts/package --windows makes a setup whose program carries its settings
#   upgrade    a second setup replaces the program and keeps the player's data and the game
#              launcher
#   uninstall  a silent uninstall removes what setup put there and keeps the data
#   removedata asked to (/REMOVEDATA), the uninstall also removes the program's data
#              directory, and nothing beside it
#   end        the prefix's server ends and the prefix goes
# Usage: check-setup.sh <case> <build dir> <setup> <the program it carries> <version> <publisher>
set -euo pipefail
case_name=$1 tree=$2 setup=$3 program=$4 version=$5 publisher=$6
source=$(cd "$(dirname "$0")/../../.." && pwd)
skin=$tree/res/art/png/155.png
# No menu entries of the prefix's shortcuts on this machine's desktop.
export WINEPREFIX=$tree/setup-wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
log=$tree/setup-wine.log
user_dir=$WINEPREFIX/drive_c/users/$(id -un)
local_dir=$user_dir/AppData/Local
install_dir=$local_dir/Programs/Varnosk
data_dir=$local_dir/varnosk
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/瓦诺斯克.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnosk'
windows_install_dir="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Varnosk"

fail() {
  echo "setup ($case_name): $*" >&2
  exit 1
}
# Wine's programs, and the services the first one starts, write to the log: ctest's output
# pipe must not be held by a service that outlives its test.
wine_quiet() { "$@" </dev/null >>"$log" 2>&1; }

# A value of the uninstall key as `wine reg query` shows it. In a Chinese locale reg writes
# the code page 936, which is read back as UTF-8.
key_value() {
  LC_ALL=zh_CN.UTF-8 wine reg query "$key" /v "$1" </dev/null 2>>"$log" | iconv -f GBK -t UTF-8 |
    tr -d '\r' | sed -n "s/^ *$1 \+REG_[A-Z_]\+ \+//p"
}
key_present() { wine reg query "$key" </dev/null >/dev/null 2>&1; }

# The uninstaller runs from a copy of itself in %TEMP% and returns at once: the removal is
# done when its own file is gone.
uninstall_done() {
  for _ in $(seq 150); do
    [ -e "$install_dir/uninstall.exe" ] || key_present || return 0
    sleep 0.2
  done
  fail "the uninstaller has not finished after 30 s"
}

# Every file under the data directory with its digest.
data_digest() { (cd "$data_dir" && find . -type f -print0 | sort -z | xargs -0r sha256sum); }

# The installed program, started as the shortcut starts it; its windows show once it holds
# the instance mutex.
start_installed_program() {
  (cd "$install_dir" && wine "$install_dir/varnosk.exe" </dev/null >>"$log" 2>&1 &)
  for _ in $(seq 150); do
    xdotool search --onlyvisible --classname varnosk.exe >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  fail "the installed program shows no window after 30 s"
}
end_installed_program() { wine_quiet wine taskkill /f /im varnosk.exe || true; }

put_data() {
  mkdir -p "$data_dir"
  printf 'ticket line\r\n' >"$data_dir/log.txt"
  printf 'launch line\r\n' >"$data_dir/mzlog5083_.txt"
  printf 'MZ the game launcher kept in the data directory' >"$data_dir/sorvan_vkr_launch.exe"
}

case $case_name in
  refused)
    made=$tree/varnosk-setup-$version.exe
    before=$(stat -c %Y "$made" 2>/dev/null || echo none)
    out=$("${CMAKE:-cmake}" --build "$tree" --target setup 2>&1) && fail "a setup for the demo's servers without a digest was made"
    tr -s '\n ' '  ' <<<"$out" | grep -qF "refusing to package a program without the game launcher's digest" ||
      { echo "$out" >&2; fail "the refusal does not say why"; }
    [ "$(stat -c %Y "$made" 2>/dev/null || echo none)" = "$before" ] || fail "the refused build wrote $made"
    ;;

  install)
    : >"$log"
    wine_quiet wineserver -k || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wine_quiet wineserver -p
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wine_quiet wineboot -i
    wine_quiet wine "$setup" /S || fail "the silent setup ended with $?"
    cmp -s "$program" "$install_dir/varnosk.exe" || fail "varnosk.exe is not the program"
    [ -f "$install_dir/uninstall.exe" ] || fail "no uninstall.exe"
    [ -f "$shortcut" ] || fail "no Start-menu shortcut"
    # The link's target (its ANSI local path) and its icon (a UTF-16 string) are the
    # installed program.
    strings -a "$shortcut" | grep -qxF "$windows_install_dir\\varnosk.exe" ||
      fail "the shortcut does not start the installed program"
    strings -el "$shortcut" | grep -qF "$windows_install_dir\\varnosk.exe" ||
      fail "the shortcut does not show the installed program's icon"
    while IFS='|' read -r name expected; do
      got=$(key_value "$name")
      [ "$got" = "$expected" ] || fail "uninstall key: $name is \"$got\", not \"$expected\""
    done <<EOF
DisplayName|瓦诺斯克
DisplayVersion|$version
Publisher|$publisher
DisplayIcon|$windows_install_dir\\varnosk.exe,0
InstallLocation|$windows_install_dir
UninstallString|"$windows_install_dir\\uninstall.exe"
QuietUninstallString|"$windows_install_dir\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
EOF
    size=$(key_value EstimatedSize)
    bytes=$(cat "$install_dir"/* | wc -c)
    [ $((size)) -eq $((bytes / 1024)) ] || fail "EstimatedSize is $((size)) KiB, the files $bytes bytes"
    ;;

  running)
    start_installed_program
    before=$(sha256sum "$install_dir"/*)
    code=0 uninstall_code=0
    wine_quiet wine "$setup" /S || code=$?
    # _?= runs the uninstaller where it is, so that its own end is the removal's.
    wine_quiet wine "$install_dir/uninstall.exe" /S "_?=$windows_install_dir" || uninstall_code=$?
    end_installed_program
    [ "$code" -eq 3 ] || fail "a silent setup while the launcher runs ended with $code, not 3"
    [ "$uninstall_code" -eq 3 ] ||
      fail "a silent uninstall while the launcher runs ended with $uninstall_code, not 3"
    [ "$(sha256sum "$install_dir"/*)" = "$before" ] || fail "the running launcher's files changed"
    key_present || fail "the uninstall key went while the launcher runs"

    # The skin, on a second start: under Wine the first one in a new prefix waits for ever
    # for the RPC service (its first navigation asks for it), which Windows runs from its
    # boot.
    start_installed_program
    window=$(xdotool search --onlyvisible --classname varnosk.exe | head -1)
    eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
    x=$X y=$Y width=$WIDTH height=$HEIGHT
    [ "${width}x$height" = "$(identify -format %wx%h "$skin")" ] ||
      { end_installed_program; fail "the window is ${width}x$height, the skin $(identify -format %wx%h "$skin")"; }
    # What the screen shows there against the skin's opaque pixels laid over it: the same
    # but for the two buttons drawn over the skin.
    shot=$tree/setup-skin.png
    differing=$((width * height))
    for _ in $(seq 20); do
      import -window root -crop "${width}x$height+$x+$y" +repage "$shot"
      differing=$(convert "$skin" -channel A -threshold 99.9% +channel png:- |
        convert "$shot" - -composite png:- | compare -metric AE -fuzz 3% "$shot" - null: 2>&1 || true)
      [ "$differing" -lt $((width * height / 50)) ] && break
      sleep 1
    done
    end_installed_program
    [ "$differing" -lt $((width * height / 50)) ] ||
      fail "$differing of the window's pixels are not the skin's (the screen is in $shot)"
    ;;

  publisher)
    # A publisher's setup, made as the README says (in a tree of its own kept under this
    # one) and installed over the first: the program it carries runs with its servers and
    # digest.
    made_in=$tree/setup-publisher
    digest=$(printf 'varnosk setup check' | sha256sum | cut -d' ' -f1)
    "$source/scripts/package" --windows --portal https://portal.example \
      --cdn https://cdn.example:8443 --sha256 "$digest" --tree "$made_in" --out "$made_in/out" \
      >"$made_in.log" 2>&1 || { tail -n 30 "$made_in.log" >&2; fail "scripts/package --windows failed"; }
    wine_quiet wine "$made_in/out/varnosk-setup-$version.exe" /S || fail "the publisher's setup ended with $?"
    rm -f "$data_dir/varnosk.log"
    start_installed_program
    end_installed_program
    started=$(grep -F 'start: varnosk' "$data_dir/varnosk.log" || true)
    [[ $started == *"portal https://portal.example, CDN https://cdn.example:8443,"*"launcher digest set,"* ]] ||
      fail "the publisher's program started with: $started"
    ;;

  upgrade)
    put_data
    data_before=$(data_digest)
    printf 'MZ the game launcher' >"$install_dir/sorvan_vkr_launch.exe"
    printf 'MZ an older program' >"$install_dir/varnosk.exe"
    wine_quiet wine "$setup" /S || fail "the second setup ended with $?"
    cmp -s "$program" "$install_dir/varnosk.exe" || fail "the older program was not replaced"
    [ "$(cat "$install_dir/sorvan_vkr_launch.exe")" = 'MZ the game launcher' ] ||
      fail "the game launcher next to the program changed"
    [ "$(data_digest)" = "$data_before" ] || fail "the player's data changed"
    [ "$(key_value DisplayVersion)" = "$version" ] || fail "the uninstall key is gone"
    ;;

  uninstall)
    put_data
    data_before=$(data_digest)
    wine_quiet wine "$install_dir/uninstall.exe" /S || fail "the silent uninstall ended with $?"
    uninstall_done
    ! key_present || fail "the uninstall key is left"
    [ ! -e "$install_dir/varnosk.exe" ] || fail "varnosk.exe is left"
    [ ! -e "$shortcut" ] || fail "the shortcut is left"
    # The game's files are not setup's: they stay, and with them the directory.
    [ "$(ls -A "$install_dir")" = sorvan_vkr_launch.exe ] ||
      fail "the program's directory holds $(ls -A "$install_dir" | tr '\n' ' ')"
    [ "$(data_digest)" = "$data_before" ] || fail "the player's data changed"
    ;;

  removedata)
    wine_quiet wine "$setup" /S || fail "the setup ended with $?"
    put_data
    mkdir -p "$local_dir/Other"
    printf 'not ours' >"$local_dir/Other/file"
    wine_quiet wine "$install_dir/uninstall.exe" /S /REMOVEDATA || fail "the uninstall ended with $?"
    uninstall_done
    [ ! -e "$data_dir" ] || fail "the data directory is left: $(ls -A "$data_dir" | tr '\n' ' ')"
    [ -f "$local_dir/Other/file" ] || fail "a file beside the data directory was removed"
    [ -f "$install_dir/sorvan_vkr_launch.exe" ] || fail "the game launcher next to the program was removed"
    ;;

  end)
    wine_quiet wineserver -k || true
    rm -rf "$WINEPREFIX"
    ;;

  *) fail "no such case" ;;
esac
