#!/bin/sh
# The manual pages render with man -l without a single warning of groff or man, and
# their NAME line is one that whatis can index.
# Usage: manpages_test.sh PAGE... Exit 77 (skipped) when man is missing.
set -u
command -v man >/dev/null 2>&1 || { echo "man not installed: skipped"; exit 77; }
export LANG=C.UTF-8 MANWIDTH=80
failures=0
for page in "$@"; do
  errors=$(man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$errors" ]; then
    echo "FAIL: $page:"
    echo "$errors"
    failures=$((failures + 1))
  fi
  lexgrog "$page" >/dev/null 2>&1 || { echo "FAIL: $page: no NAME line for whatis"; failures=$((failures + 1)); }
  man -l "$page" 2>/dev/null | grep -q 'WORTLUX_LPT1\|wortlux(1)' ||
    { echo "FAIL: $page: rendered page lacks its cross reference"; failures=$((failures + 1)); }
done
[ $failures -eq 0 ] && echo "all checks passed"
[ $failures -eq 0 ]
