# What the configuration tool's desktop tests share (sourced): a new program
# folder for the tool and the main program, the tool's runs, its store and
# the system database's contents.

# setarn_folder <test name> <setarn> <yrel> <build> [<screens>]: the
# program folder of the main program's tests (ProgramFolder.sh, with the
# laser-line steps of LaserLines.sh) for the tool $setarn; $main is the
# tool's window, $database the folder's system database.
setarn_folder() {
  setarn=$2
  source "$(dirname "${BASH_SOURCE[0]}")/../../main/tests/ProgramFolder.sh"
  source "$(dirname "${BASH_SOURCE[0]}")/../../main/tests/LaserLines.sh"
  program_folder "$1" "$3" "$4" "${5:-}"
  main="YREL Configuration Tool ( Rel. 3.0 / 3.2 ) ( 13 SP2 )"
  database=$home/Database/KetraHardware.mdb
}

# run_setarn <name>: the tool plays the operator script $work/<name>.op; it
# must play through and exit with 0.
run_setarn() { player=$setarn play "$1" 150; }

# store_steps: "Store All Changes" answered Yes on the screen, the window
# back on the stored database, and "Exit".
store_steps() {
  printf '%s\n' 'shown' "click \"Store All Changes\" \"$main\"" 'box "store the new system database" "Yes"' \
    'wait 1000' "waitopen \"$main\"" "click \"Exit\" \"$main\""
}

# dump: the system database's tables with their rows in stored order, as
# sqlite3 prints them, then the stored queries by name (a store writes a
# query again with the same text, in another place of the file).
dump() {
  sqlite3 "$database" .dump | grep -v '^INSERT INTO "!QueryDefs"\|^CREATE VIEW\|^CREATE TRIGGER'
  sqlite3 "$database" 'SELECT * FROM "!QueryDefs" ORDER BY 1'
}

# rows <name> [<section> [<dialog>]]: the rows "<line> <nm> <power> lit|off"
# of the main program's Laser Lines (or that dialog) the operator logged in
# that run.
rows() { laser_lines_rows "$work/$1.log" "${2:-at lasers}" "${3:-Laser Lines}"; }
# nms <rows>: the wavelengths listed, one line.
nms() { awk '{print $3}' <<<"$1" | tr '\n' ' '; }
# lit <rows>: the lit lines as "<nm> <power>".
lit() { awk '$5 == "lit" {print $3, $4}' <<<"$1"; }
