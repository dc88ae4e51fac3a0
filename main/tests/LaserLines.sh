# The "Laser Lines" dialog as a new program folder's log-in leaves it, for
# the program tests (sourced): the operator's steps that open it, log what it
# shows and close it again without touching a line, and the check of that log.

# The steps, one a line, for an operator script.
laser_lines_steps() {
  printf '%s\n' 'press "Laser Lines..."' 'waitopen "Laser Lines"' 'waitdrawn "Laser Lines" 3' 'log at lasers' 'windows' \
    'log end of lasers' 'press "Close" "Laser Lines"' 'waitclosed "Laser Lines"'
}

# laser_lines_rows <operator log> [<section> [<dialog>]]: the rows of the
# lines in the dialog (default "Laser Lines") as it showed them in the section
# logged from "<section>" (default "at lasers") to "end of lasers", one a
# line: "<caption> <wavelength> <power> lit|off".
laser_lines_rows() {
  sed -n "/^${2:-at lasers}\$/,/^end of lasers\$/p" "$1" |
    sed -n "/^window: [A-Za-z]* \"${3:-Laser Lines}\" /,/^window: [^ ]/p" |
    awk '
      match($0, /Button "Line [0-9]+"/) {
        if (row != "") print row
        row = substr($0, RSTART + 8, RLENGTH - 9); lit = ($0 ~ / checked$/) ? "lit" : "off"; nm = ""; power = ""
        next
      }
      row != "" && nm == "" && match($0, /Static "[0-9]+ nm"/) { nm = substr($0, RSTART + 8, RLENGTH - 12); next }
      row != "" && power == "" && match($0, /Edit "[^"]*"/) {
        power = substr($0, RSTART + 6, RLENGTH - 7); row = row " " nm " " power " " lit
      }
      END { if (row != "") print row }'
}

# laser_lines_lit <operator log>: whether the default recording's line is the
# one lit, 488 nm at 10 %, and every other line is off; says what differs.
laser_lines_lit() {
  local rows lit
  rows=$(laser_lines_rows "$1")
  [ -n "$rows" ] || { echo "the laser lines dialog showed no lines"; return 1; }
  lit=$(grep ' lit$' <<<"$rows")
  [ "$lit" = "Line 2 488 10 lit" ] || { echo "not 488 nm alone lit at 10 %: $(tr '\n' ';' <<<"$rows")"; return 1; }
}
