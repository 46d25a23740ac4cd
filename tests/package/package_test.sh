#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: made by CPack from this build tree, unpacked into a fresh
# folder, its programs run from there on the demo, its desktop files validated, and its launcher
# shown to enter the data folder before it starts the program.
#   package_test.sh CPACK BUILD_DIR DEMO_SIMULATOR_FOLDER
set -euo pipefail
cpack=$1
build=$2
demo_sim=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cpack" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "CPack did not make the package"; }
deb=$work/out/velquist_3.0_amd64.deb
[ -f "$deb" ] || fail "no $deb; CPack made: $(ls "$work/out")"

depends=$(dpkg-deb -f "$deb" Depends)
# shlibdeps names the libraries the binaries link; a hand-written list would not carry Qt's.
case $depends in *libqt6widgets6*) ;; *) fail "Depends lacks Qt Widgets: $depends" ;; esac
case $depends in *libc6*) ;; *) fail "Depends lacks libc6: $depends" ;; esac
[ "$(dpkg-deb -f "$deb" Version)" = 3.0 ] || fail "version $(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer field"

root=$work/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
for f in bin/velquist bin/velquist-db bin/velquist-chart bin/fsuipc-sim \
  libexec/velquist/velquist-launcher share/applications/velquist.desktop \
  share/icons/hicolor/scalable/apps/velquist.svg share/icons/hicolor/256x256/apps/velquist.png \
  share/metainfo/example.velquist.velquist.metainfo.xml share/doc/velquist/LICENSE \
  share/doc/velquist/copyright share/doc/velquist/changelog.gz; do
  [ -f "$usr/$f" ] || fail "the package lacks /usr/$f"
done
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tx1 -j16 -N8 "$usr/share/icons/hicolor/256x256/apps/velquist.png" | tr -d ' \n')
[ "$size" = 0000010000000100 ] || fail "the PNG icon is not 256 x 256 (header $size)"

# Every program answers --version and --help without a display, and has a manual page made
# from them.
export QT_QPA_PLATFORM=offscreen
for program in velquist velquist-db velquist-chart fsuipc-sim; do
  name=$program
  [ "$program" = velquist ] && name=Velquist
  version=$("$usr/bin/$program" --version) || fail "$program --version failed"
  [ "$version" = "$name 3.0" ] || fail "$program --version printed '$version'"
  "$usr/bin/$program" --help >"$work/help.txt" 2>/dev/null || fail "$program --help failed"
  grep -q -- --version "$work/help.txt" || fail "$program --help does not list --version"
  page=$usr/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "the package lacks /usr/share/man/man1/$program.1.gz"
  zcat "$page" >"$work/page.1"
  grep -q '^\.SH OPTIONS' "$work/page.1" || fail "the manual page of $program lacks its options"
done

# The unpacked tools scan the demo and draw a chart from what they found.
program_folder=$work/program
mkdir "$program_folder"
"$usr/bin/velquist-db" scan "$demo_sim" --program-folder "$program_folder" >"$work/scan.log" ||
  { cat "$work/scan.log" >&2; fail "velquist-db scan failed"; }
"$usr/bin/velquist-db" list --program-folder "$program_folder" | grep -q '^KSEA' ||
  fail "the scanned demo database has no KSEA"
"$usr/bin/velquist-chart" KSEA --program-folder "$program_folder" --out "$work/ksea.png" \
  >"$work/chart.log" 2>&1 ||
  { cat "$work/chart.log" >&2; fail "velquist-chart failed"; }
[ "$(od -An -tx1 -N4 "$work/ksea.png" | tr -d ' ')" = 89504e47 ] || fail "ksea.png is no PNG"

desktop-file-validate "$usr/share/applications/velquist.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$usr/share/metainfo/example.velquist.velquist.metainfo.xml" ||
  fail "metainfo invalid"
exec_line=$(grep '^Exec=' "$usr/share/applications/velquist.desktop")
[ "$exec_line" = "Exec=/usr/libexec/velquist/velquist-launcher" ] ||
  fail "the desktop entry starts '$exec_line'"

# The Wine bridge, where this build has it: its launcher finds the program in Velquist's libexec
# folder of the unpacked tree.
if [ -f "$build/tools/wine-bridge/wine-bridge.exe.so" ]; then
  [ -f "$usr/libexec/velquist/wine-bridge.exe.so" ] || fail "the package lacks the Wine bridge"
  [ "$("$usr/bin/velquist-wine-bridge" --version)" = "velquist-wine-bridge 3.0" ] ||
    fail "velquist-wine-bridge --version failed"
  [ -f "$usr/share/man/man1/velquist-wine-bridge.1.gz" ] ||
    fail "the package lacks the Wine bridge's manual page"
  said=$("$usr/bin/velquist-wine-bridge" --prefix "$work" 2>&1) &&
    fail "the bridge's launcher took a folder outside any Wine prefix"
  case $said in
  *"is missing"*) fail "the bridge's launcher did not find its program: $said" ;;
  esac
  case $(dpkg-deb -f "$deb" Suggests) in *wine64*) ;; *) fail "the package does not suggest wine64" ;; esac
fi

# The launcher, with a stand-in in the program's place that tells where it started.
launcher=$usr/libexec/velquist/velquist-launcher
cat >"$usr/bin/velquist" <<'STANDIN'
#!/bin/sh
pwd >"$STANDIN_REPORT"
echo "$*" >>"$STANDIN_REPORT"
STANDIN
report=$work/report
launch() { # launch HOME XDG_DATA_HOME ARGUMENTS...
  local home=$1 data_home=$2
  shift 2
  rm -f "$report"
  env -u XDG_DATA_HOME HOME="$home" ${data_home:+XDG_DATA_HOME="$data_home"} \
    STANDIN_REPORT="$report" "$launcher" "$@" || fail "the launcher failed"
  [ -f "$report" ] || fail "the launcher did not start the program"
}
mkdir "$work/home"
(cd / && launch "$work/home" "" --departure KSEA)
[ -d "$work/home/.local/share/velquist" ] || fail "no ~/.local/share/velquist made"
[ "$(sed -n 1p "$report")" = "$work/home/.local/share/velquist" ] ||
  fail "started in $(sed -n 1p "$report"), not in ~/.local/share/velquist"
[ "$(sed -n 2p "$report")" = "--departure KSEA" ] || fail "arguments lost: $(sed -n 2p "$report")"
(cd / && launch "$work/home" "$work/data")
[ "$(sed -n 1p "$report")" = "$work/data/velquist" ] ||
  fail "started in $(sed -n 1p "$report"), not in \$XDG_DATA_HOME/velquist"
# A relative XDG_DATA_HOME is to be ignored.
(cd "$work" && launch "$work/home" "relative")
[ "$(sed -n 1p "$report")" = "$work/home/.local/share/velquist" ] ||
  fail "a relative XDG_DATA_HOME was used: $(sed -n 1p "$report")"
# Through a symbolic link, as a user's own shortcut might start it.
ln -s "$launcher" "$work/link"
rm -f "$report"
HOME=$work/home STANDIN_REPORT=$report "$work/link" || fail "the linked launcher failed"
[ -f "$report" ] || fail "the launcher through a link did not start the program"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
  cat "$work/lintian.log"
fi
echo "package test: $deb passed"
