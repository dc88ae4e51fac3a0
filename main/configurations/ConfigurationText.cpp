/*
 * Reads a configuration's text line by line into one description that an include shares with the
 * text around it. A dialog line appends a dialog, and the menu, place, control and item lines
 * after it act on the last one appended, so the order of lines carries meaning. Window sizes left
 * at 0 are worked out only after the whole text, includes and all, has been read, because a later
 * line may still add a control. Two helpers split a bound command into its name and its quoted
 * parameter.
 */
#include "main/configurations/ConfigurationText.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "main/controls/MultiPageFrame.h"

namespace {

constexpr LONG kMargin = 10, kGap = 6;

// The next word, or the text between double quotes.
bool Word(std::istringstream& in, std::string& word) {
  in >> std::ws;
  // Quotes are the way to write an empty text: "" succeeds with an empty word, while a bare word
  // that is missing fails.
  if (in.peek() == '"') {
    in.get();
    if (!std::getline(in, word, '"')) return false;
    for (char& c : word) c = c == '\'' ? '"' : c;
    return true;
  }
  return static_cast<bool>(in >> word);
}

// Where the automatic layout of a dialog stands.
struct Grid {
  // Zero columns means no grid line has been read yet, which the item branch tests. `top` is the
  // current row's upper edge and `column` the next free cell in it.
  LONG columns = 0, width = 0, height = 0;
  LONG top = kMargin, column = 0;
};

LONG Right(const ConfigurationDialog& d) {
  LONG right = 0;
  for (const ConfigurationControl& c : d.controls) right = std::max(right, c.place.right);
  return right;
}

LONG Bottom(const ConfigurationDialog& d) {
  LONG bottom = 0;
  for (const ConfigurationControl& c : d.controls) bottom = std::max(bottom, c.place.bottom);
  return bottom;
}

// With controls reaching 216 across and 82 down, a 0 by 0 window becomes 216 + 10 + 8 = 234 wide
// and 119 high. Without a place line the defaults of 400 by 300 stay.
void FitSizes(ConfigurationDescription& out) {
  for (ConfigurationDialog& d : out.dialogs) {
    if (d.width == 0) d.width = Right(d) + kMargin + kFrameWidth;
    if (d.height == 0) d.height = Bottom(d) + kMargin + kFrameHeight;
  }
}

bool ParseInto(const std::string& path, ConfigurationDescription& out, std::string& error) {
  std::ifstream file(path);
  if (!file) return error = "cannot read " + path, false;
  // Includes are looked up beside the including file. Without a slash, npos + 1 wraps to 0 and the
  // folder is empty.
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  // Local to each file, so an included file needs its own grid line before its items.
  Grid grid;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    std::istringstream in(line);
    std::string key;
    if (!(in >> key) || key[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (key == "include") {
      std::string name;
      if (!Word(in, name) || !ParseInto(folder + name, out, error)) return error = where + error, false;
    } else if (key == "kind") {
      if (!Word(in, out.kind)) return error = where + "kind expected", false;
    } else if (key == "dialog") {
      ConfigurationDialog dialog;
      if (!Word(in, dialog.caption)) return error = where + "caption expected", false;
      for (std::string flag; in >> flag;) {
        if (flag == "open") dialog.open = true;
        else if (flag == "main") dialog.main = true;
        else if (flag == "uieditor") dialog.editor = true;
        else if (flag == "remember") dialog.remember = true;
        else return error = where + "unknown flag " + flag, false;
      }
      for (const ConfigurationDialog& d : out.dialogs)
        if (d.caption == dialog.caption) return error = where + "a second dialog \"" + d.caption + "\"", false;
      out.dialogs.push_back(dialog);
      grid = Grid{};
    } else if (out.dialogs.empty()) {
      return error = where + key + " outside a dialog", false;
    } else if (key == "place") {
      ConfigurationDialog& d = out.dialogs.back();
      if (!(in >> d.left >> d.top >> d.width >> d.height)) return error = where + "four numbers expected", false;
    } else if (key == "menu") {
      ConfigurationMenuItem item;
      if (!(in >> item.level) || !Word(in, item.text) || !Word(in, item.command) || !Word(in, item.shortcut))
        return error = where + "level, text, command and shortcut expected", false;
      out.dialogs.back().menu.push_back(item);
    } else if (key == "control" || key == "item") {
      ConfigurationControl c;
      if (!Word(in, c.kind) || !Word(in, c.command) || !Word(in, c.caption))
        return error = where + "kind, command and caption expected", false;
      if (c.kind.find('.') == std::string::npos) c.kind = "YrelControls." + c.kind + ".1";
      if (!FindControlKind(c.kind)) return error = where + "not a kind of the control library: " + c.kind, false;
      if (key == "control") {
        LONG l = 0, t = 0, w = 0, h = 0;
        if (!(in >> l >> t >> w >> h)) return error = where + "a place expected", false;
        c.place = RECT{l, t, l + w, t + h};
      } else {
        if (grid.columns == 0) return error = where + "an item before its grid", false;
        LONG span = 1;
        // The span is optional: it is read only if something other than blanks is left on the
        // line.
        if (!(in >> std::ws).eof() && !(in >> span)) return error = where + "a number of columns expected", false;
        if (span < 1 || span > grid.columns) return error = where + "the item does not fit its grid", false;
        // An item too wide for the rest of the row moves to the next one. The check above ensures
        // that it fits there.
        if (grid.column + span > grid.columns) grid.top += grid.height + kGap, grid.column = 0;
        // With cells 100 wide, column 1 starts at 10 + 106 = 116; a span of 2 from column 0 ends
        // at 10 + 200 + 6 = 216, taking in the gap.
        const LONG left = kMargin + grid.column * (grid.width + kGap);
        c.place = RECT{left, grid.top, left + span * grid.width + (span - 1) * kGap, grid.top + grid.height};
        grid.column += span;
      }
      out.dialogs.back().controls.push_back(c);
    } else if (key == "grid") {
      if (!(in >> grid.columns >> grid.width >> grid.height) || grid.columns < 1)
        return error = where + "columns, cell width and cell height expected", false;
      grid.column = 0;
      grid.top = Bottom(out.dialogs.back()) + (out.dialogs.back().controls.empty() ? kMargin : kGap);
    } else if (key == "row") {
      // Does nothing at the start of a row, so repeated row lines leave no blank rows.
      if (grid.column > 0) grid.top += grid.height + kGap, grid.column = 0;
    } else if (key != "end") {
      return error = where + "unknown line " + key, false;
    }
  }
  return true;
}

}  // namespace

bool ParseConfigurationText(const std::string& path, ConfigurationDescription& out, std::string& error) {
  if (!ParseInto(path, out, error)) return false;
  FitSizes(out);
  return true;
}

std::string BoundCommandName(const std::string& command) {
  const size_t quote = command.find(" \"");
  return quote == std::string::npos ? command : command.substr(0, quote);
}

std::string BoundCommandParameter(const std::string& command) {
  const size_t quote = command.find(" \"");
  // The size test keeps the opening quote from also counting as the closing one.
  if (quote == std::string::npos || command.size() < quote + 3 || command.back() != '"') return {};
  return command.substr(quote + 2, command.size() - quote - 3);
}
