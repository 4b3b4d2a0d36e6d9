#!/usr/bin/env bash
# The prefix steps of scripts/wine-env against a scripted wine: the font
# step is marked done only when every one of its registry values was set
# (a failed one is printed and tried again at the next start), and every
# test program run through scripts/wine-run sets, in whichever prefix it
# uses, whether the program's windows are managed by the rule of the display
# it runs on, as scripts/run does in the user's prefix.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The scripted programs: wine logs its arguments and fails a reg add whose
# value name is in $WINE_FAIL_VALUE; xprop answers as a display without a
# window manager; wineboot and wineserver do nothing.
mkdir -p "$scratch/bin"
cat >"$scratch/bin/wine" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$WINE_LOG"
# As the first Wine command of a new prefix does, it may leave a program
# running (the Wine server) that holds its output open.
if [ -n "${WINE_LINGER_PIDS:-}" ]; then
  sleep 120 &
  echo $! >>"$WINE_LINGER_PIDS"
fi
if [ "${1:-}" = reg ] && [ -n "${WINE_FAIL_VALUE:-}" ]; then
  for a in "$@"; do
    if [ "$a" = "$WINE_FAIL_VALUE" ]; then echo "reg: Access denied" >&2; exit 1; fi
  done
fi
exit 0
STUB
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/wineboot"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/wineserver"
printf '#!/bin/sh\necho "_NET_SUPPORTING_WM_CHECK:  not found."\n' >"$scratch/bin/xprop"
chmod +x "$scratch/bin/"*
export PATH="$scratch/bin:$PATH" DISPLAY=:stub WINE_LOG="$scratch/wine.log"

# The font step: one failed value leaves it unmarked and says which.
fonts() {
  (
    export LUMIVO_WINEPREFIX="$1"
    source "$root/scripts/wine-env"
    mkdir -p "$WINEPREFIX"
    lumivo_wine_fonts
  )
}
prefix="$scratch/fonts"
stamp=$(grep -o '\.lumivo-fonts-[0-9]*' "$root/scripts/wine-env" | head -n1)
: >"$WINE_LOG"
WINE_FAIL_VALUE="MS Gothic" fonts "$prefix" 2>"$scratch/err"
[ -f "$prefix/$stamp" ] && fail "the font step was marked done though a value failed"
grep -q 'MS Gothic.*failed.*Access denied' "$scratch/err" ||
  fail "the failed font value was not reported (got: $(cat "$scratch/err"))"
# The next start tries again and, when every value is set, marks it done.
: >"$WINE_LOG"
fonts "$prefix" 2>"$scratch/err"
[ "$(grep -c '^reg add' "$WINE_LOG")" -eq 7 ] || fail "the font step was not tried again in full: $(cat "$WINE_LOG")"
if [ -f /usr/share/wine/fonts/marlett.ttf ] || [ -f /usr/local/share/wine/fonts/marlett.ttf ]; then
  [ -f "$prefix/$stamp" ] || fail "the font step was not marked done after every value was set"
fi
: >"$WINE_LOG"
fonts "$prefix" 2>/dev/null
[ -f "$prefix/$stamp" ] && [ -s "$WINE_LOG" ] && fail "a font step marked done ran again"

# A wine command that leaves a program running which holds its output: the
# steps end all the same, as they did before they read that output.
prefix="$scratch/linger"
rm -rf "$prefix"
export WINE_LINGER_PIDS="$scratch/linger.pids"
if ! timeout 30 bash -c 'export LUMIVO_WINEPREFIX="$1"; source "$2/scripts/wine-env"; mkdir -p "$WINEPREFIX"
  lumivo_wine_fonts; lumivo_wine_window_manager' _ "$prefix" "$root" 2>/dev/null; then
  fail "the prefix steps waited for a program that a wine command left running"
fi
kill $(cat "$WINE_LINGER_PIDS") 2>/dev/null
unset WINE_LINGER_PIDS

# A test program run through wine-run: the program's windows are left
# unmanaged on a display without a window manager, in a new prefix as well
# as in one where a start on a desktop set them managed.
managed_value() { grep 'AppDefaults\\lumivo.exe\\X11 Driver' "$WINE_LOG" | grep -o '/d [YN]' | tail -n1; }
for case in new desktop; do
  prefix="$scratch/run_$case"
  mkdir -p "$prefix"
  touch "$prefix/.lumivo-ready" "$prefix/$stamp"
  [ "$case" = desktop ] && echo Y >"$prefix/.lumivo-managed"
  : >"$WINE_LOG"
  LUMIVO_WINEPREFIX="$prefix" "$root/scripts/wine-run" some_tests.exe --gtest_brief=1 2>"$scratch/err" ||
    fail "wine-run failed in the $case prefix: $(cat "$scratch/err")"
  [ "$(managed_value)" = "/d N" ] || fail "wine-run in the $case prefix did not leave the program unmanaged: $(cat "$WINE_LOG")"
  [ "$(cat "$prefix/.lumivo-managed" 2>/dev/null)" = N ] || fail "wine-run in the $case prefix did not note the setting"
  tail -n1 "$WINE_LOG" | grep -q '^some_tests.exe --gtest_brief=1$' || fail "wine-run did not run the test program last"
done
# A failed setting is reported and not noted, so the next run tries again.
prefix="$scratch/run_new"
rm -f "$prefix/.lumivo-managed"
: >"$WINE_LOG"
WINE_FAIL_VALUE=Managed LUMIVO_WINEPREFIX="$prefix" "$root/scripts/wine-run" some_tests.exe 2>"$scratch/err"
[ -f "$prefix/.lumivo-managed" ] && fail "a failed window-manager setting was noted as set"
grep -q 'managed.*failed' "$scratch/err" || fail "a failed window-manager setting was not reported"

[ "$failures" -eq 0 ] && echo "wine_env_test: passed"
exit $((failures > 0))
