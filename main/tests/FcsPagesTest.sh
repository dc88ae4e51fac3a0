#!/usr/bin/env bash
# The FCS pages reached from the main program on the simulated instrument,
# which has an FCS unit: started with the FCS configuration, its "FCS
# Methods..." button opens the method-development program's method
# selection, which closes again; from the switchboard the KQV 770 Combi
# configuration's button of the same caption opens it too. "Exit" ends the
# program with exit code 0 each time. With a third argument the screenshots
# are kept there.
set -uo pipefail
source "$(dirname "$0")/ProgramFolder.sh"
program_folder "fcs pages" "$@"
# The method selection as the operator met it: headless the modal page is a
# question the script answers (Close, IDCANCEL 2); on a desktop a window with
# its own buttons, gone after its Close. No other question came up on the
# way (a page that cannot open says so in a box).
opened() {
  local log=$work/$1.log
  if [ "${QT_QPA_PLATFORM:-}" = offscreen ]; then
    grep -q '^asked: dialog "Method Selection"' "$log" || fail "$1: the method selection did not open"
    [ "$(grep -c '^asked:' "$log")" -eq 1 ] || fail "$1: other questions came up: $(grep '^asked:' "$log")"
    return 0
  fi
  local shown
  shown=$(sed -n '/^at method selection$/,/^at /p' "$log")
  grep -c 'window: #32770 "Method Selection"' <<<"$shown" >/dev/null || fail "$1: the method selection did not open"
  for caption in Select Delete Info Close; do
    grep -c "^window: .* \"$caption\" " <<<"$shown" >/dev/null || fail "$1: the method selection shows no \"$caption\" button"
  done
  grep -q '^asked:' "$log" && fail "$1: a question came up: $(grep '^asked:' "$log")"
  sed -n '/^at closed$/,$p' "$log" | grep -c '"Method Selection"' >/dev/null &&
    fail "$1: the method selection is still open after Close"
  return 0
}
if [ "${QT_QPA_PLATFORM:-}" = offscreen ]; then
  pages=$'answer 2\npress "FCS Methods..."\nwait 500\nlog at closed\nwindows'
else
  pages=$'press "FCS Methods..."\nwaitopen "Method Selection"\nwaitdrawn "Method Selection" 3\nlog at method selection'
  pages+=$'\nwindows\nscreenshot SHOT\npress "Close"\nwaitclosed "Method Selection"\nlog at closed\nwindows'
fi
pages+=$'\nlog operator done\npress "Exit"'

printf '%s\n' 'waitopen "FCS"' "${pages//SHOT/$screens/fcs_methods.png}" >"$work/started.op"
play started 120 FCS
opened started
printf '%s\n' 'waitopen "Yrel"' 'press "KQV 770 Combi"' 'waitopen "KQV 770 Combi"' \
  "${pages//SHOT/$screens/combi_methods.png}" >"$work/combi.op"
play combi 120
opened combi
if [ "$screens" != "$work" ]; then
  [ -s "$screens/fcs_methods.png" ] || fail "no screenshot of the method selection"
  [ -s "$screens/combi_methods.png" ] || fail "no screenshot of the method selection from the Combi configuration"
fi
echo "fcs pages: passed"
