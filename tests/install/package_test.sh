#!/bin/sh
# Builds the Debian package with "cpack -G DEB" and checks it: the files in their
# places under /usr, the dependencies dpkg-shlibdeps found for the programs, and that
# the packaged Kartfix runs once unpacked.
# Usage: package_test.sh BUILD_DIR. Exit 77 (skipped) without dpkg-deb.
set -u
build=$1
command -v dpkg-deb >/dev/null 2>&1 || { echo "dpkg-deb not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
package=$(ls "$work"/out/wortlux_*.deb 2>/dev/null | head -1)
[ -n "$package" ] || { cat "$work/cpack.log"; echo "FAIL: no wortlux_*.deb"; exit 1; }

dpkg-deb -c "$package" | awk '{print $NF}' >"$work/contents"
for file in ./usr/bin/wortlux ./usr/bin/kartfix ./usr/share/wortlux/WORTLUX.HLP \
    ./usr/share/man/man1/wortlux.1.gz ./usr/share/man/man1/kartfix.1.gz \
    ./usr/share/man/de/man1/wortlux.1.gz ./usr/share/man/de/man1/kartfix.1.gz \
    ./usr/share/doc/wortlux/copyright ./usr/share/doc/wortlux/changelog.gz; do
  grep -qx -- "$file" "$work/contents" || fail "$file not in the package"
done
grep -q '^\./usr/local' "$work/contents" && fail "files under /usr/local"

depends=$(dpkg-deb -f "$package" Depends)
# The terminal library: the programs use terminfo (libtinfo6), ncursesw where linked.
for library in libc6 'libstdc\+\+6' 'libtinfo6|libncursesw6'; do
  echo "$depends" | grep -Eq "$library" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$package" Package)" = wortlux ] || fail "package name"
dpkg-deb -f "$package" Version | grep -q '^2\.01' || fail "version"
dpkg-deb -f "$package" Maintainer | grep -q . || fail "no maintainer"

dpkg-deb -x "$package" "$work/root"
zcat "$work/root/usr/share/man/man1/wortlux.1.gz" | grep -qF '/usr/share/wortlux/' ||
  fail "the packaged manual page does not name /usr/share/wortlux"

# Debian's own check of the package: no error (warnings are printed, not failed).
if command -v lintian >/dev/null 2>&1; then
  lintian --no-tag-display-limit "$package" >"$work/lintian.log" 2>&1
  cat "$work/lintian.log"
  grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"
else
  echo "note: lintian is not installed; the package was not checked by it"
fi
out=$(cd "$work" && printf '\n' | "$work/root/usr/bin/kartfix" 2>&1)
echo "$out" | grep -q 'Programm ohne Aktion beendet\.' || fail "packaged kartfix did not run: $out"

[ $failures -eq 0 ] && echo "all checks passed"
[ $failures -eq 0 ]
