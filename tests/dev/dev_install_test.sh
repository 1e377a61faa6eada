#!/bin/sh
# ./dev on a machine that lacks packages: the installation is one line of output, and
# apt-get's own lines come only when it fails (then ./dev stops with a non-zero status).
# Runs a copy of ./dev with fake dpkg-query, apt-get, sudo and cmake on the PATH.
# Usage: dev_install_test.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

mkdir "$work/bin" "$work/tree"
cp "$source_dir/dev" "$work/tree/dev"
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
echo "Selecting previously unselected package tmux."
echo "Unpacking tmux (3.3a-3) ..."
echo "Setting up tmux (3.3a-3) ..."
[ -n "${FAIL_APT:-}" ] && [ "$1" = install ] && { echo "E: Unable to locate package"; exit 100; }
exit 0
FAKE
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/bin/"*

out=$(PATH="$work/bin:$PATH" "$work/tree/dev" build 2>&1)
status=$?
[ $status -eq 0 ] || fail "./dev build ended with $status"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "more than one line: $out"
case $out in
  "Installing: build-essential cmake "*) ;;
  *) fail "not the installing line: $out" ;;
esac

out=$(FAIL_APT=1 PATH="$work/bin:$PATH" "$work/tree/dev" build 2>&1)
status=$?
[ $status -ne 0 ] || fail "a failed installation did not stop ./dev"
printf '%s\n' "$out" | grep -q '^E: Unable to locate package$' || fail "apt-get's error not shown: $out"

[ $failures -eq 0 ] && echo "all checks passed"
[ $failures -eq 0 ]
