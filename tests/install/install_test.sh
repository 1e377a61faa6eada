#!/bin/sh
# Installs the build into a temporary prefix, as "cmake --install" does for a user, and
# checks what arrives: both programs, the help file and the printer drivers in
# share/wortlux, the manual pages in English and German where man finds them, and that a
# program in the installed bin directory (a probe, and wortlux itself on F1) finds the
# help file through the data directory beside it.
# Usage: install_test.sh BUILD_DIR DATADIR_PROBE HELP_E2E_SCRIPT
set -u
build=$1
probe=$2
help_e2e=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

for file in bin/wortlux bin/kartfix share/wortlux/WORTLUX.HLP \
    share/man/man1/wortlux.1.gz share/man/man1/kartfix.1.gz \
    share/man/de/man1/wortlux.1.gz share/man/de/man1/kartfix.1.gz \
    share/doc/wortlux/copyright share/doc/wortlux/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "$file not installed"
done
# The manual page names the data directory of this installation.
zcat "$prefix/share/man/man1/wortlux.1.gz" | grep -qF "$prefix/share/wortlux/" ||
  fail "the manual page does not name $prefix/share/wortlux"
zcat "$prefix/share/man/de/man1/wortlux.1.gz" | grep -q '@WORTLUX' && fail "a placeholder left in the page"
[ -x "$prefix/bin/wortlux" ] && [ -x "$prefix/bin/kartfix" ] || fail "programs not executable"
# Everything the build put into its data directory (help file, printer drivers) is
# installed as it was built.
for shipped in "$build"/share/wortlux/*; do
  cmp -s "$shipped" "$prefix/share/wortlux/$(basename "$shipped")" ||
    fail "$(basename "$shipped") not installed as built"
done

# man finds the pages by name, the German ones for a German reader.
if command -v man >/dev/null 2>&1; then
  [ "$(MANPATH="$prefix/share/man" man -w wortlux 2>/dev/null)" = "$prefix/share/man/man1/wortlux.1.gz" ] ||
    fail "man -w wortlux does not find the installed page"
  [ "$(MANPATH="$prefix/share/man" man -L de -w kartfix 2>/dev/null)" = "$prefix/share/man/de/man1/kartfix.1.gz" ] ||
    fail "man -L de -w kartfix does not find the German page"
fi

# A program in the installed bin directory, started elsewhere, finds the installed help
# file: the data directory is found from where the program lies, not from the build.
cp "$probe" "$prefix/bin/datadir_probe"
mkdir "$work/elsewhere"
found=$(cd "$work/elsewhere" && "$prefix/bin/datadir_probe" WORTLUX.HLP)
[ "$found" = "$prefix/share/wortlux/WORTLUX.HLP" ] ||
  fail "installed program finds the help file at '$found'"
# A copy in the current directory comes first.
printf '* 1 0\r\n.Eigene\r\nText\r\n' >"$work/elsewhere/WORTLUX.HLP"
found=$(cd "$work/elsewhere" && "$prefix/bin/datadir_probe" WORTLUX.HLP)
[ "$found" = "WORTLUX.HLP" ] || fail "a help file in the current directory is not taken first: '$found'"

# The installed program itself, started in an empty directory, shows the help of the
# desktop on F1 (skipped without tmux).
sh "$help_e2e" "$prefix/bin/wortlux" desktop >"$work/help_e2e.log" 2>&1
case $? in
  0 | 77) ;;
  *) cat "$work/help_e2e.log"; fail "the installed wortlux does not find its help file" ;;
esac

# The installed programs answer --version on the console and touch nothing (a program
# without the option yet says that it needs a terminal, and ends as well).
version=$(cd "$work/elsewhere" && "$prefix/bin/wortlux" --version </dev/null 2>&1) ||
  fail "wortlux --version did not end with 0"
echo "$version" | grep -q 'Wortlux 2\.01' || fail "wortlux --version: $version"
(cd "$work/elsewhere" && "$prefix/bin/kartfix" --version </dev/null >/dev/null 2>&1) ||
  fail "kartfix --version did not end with 0"
ls "$work/elsewhere" | grep -qiv '^WORTLUX.HLP$' && fail "--version left files: $(ls "$work/elsewhere")"

# The installed Kartfix runs where it was put: without a name it ends untouched.
out=$(cd "$work/elsewhere" && printf '\n' | "$prefix/bin/kartfix" 2>&1)
echo "$out" | grep -q 'Programm ohne Aktion beendet\.' || fail "installed kartfix did not run: $out"

[ $failures -eq 0 ] && echo "all checks passed"
[ $failures -eq 0 ]
