#pragma once
// A configuration described as text, as the build's generator reads it and
// the configuration checks read it:
//   kind Configuration | kind Switchboard
//   include <file>
//   dialog "<caption>" [open] [main] [uieditor] [remember]
//   place <left> <top> <width> <height>     (a width or height of 0 fits the
//                                           window to its controls)
//   menu <level> "<text>" "<command>" "<shortcut>"
//   control <ProgID> "<command>" "<caption>" <left> <top> <width> <height>
//   grid <columns> <cell width> <cell height>
//   item <ProgID> "<command>" "<caption>" [<columns spanned>]
//   row
//   end
// A kind without a dot names the control library's kind ("Button" for
// "YrelControls.Button.1"). "#" starts a comment line; in a quoted text "'" stands for '"'. A grid
// starts below the controls placed so far; each item takes the next cells of
// its row, and "row" ends the row early. Places are in dialog units (pixels).
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

// What a dialog's window takes around its controls' client area: its
// borders and its caption.
constexpr LONG kFrameWidth = 8, kFrameHeight = 27;

struct ConfigurationControl {
  std::string kind, command, caption;
  RECT place;
};
struct ConfigurationMenuItem {
  LONG level;
  std::string text, command, shortcut;
};
struct ConfigurationDialog {
  std::string caption;
  bool open = false, main = false, editor = false, remember = false;
  LONG left = 40, top = 40, width = 400, height = 300;
  std::vector<ConfigurationMenuItem> menu;
  std::vector<ConfigurationControl> controls;
};
struct ConfigurationDescription {
  std::string kind;
  std::vector<ConfigurationDialog> dialogs;
};

// Reads the text at `path` (and what it includes) into `out`; false with the
// file, line and reason in `error`.
bool ParseConfigurationText(const std::string& path, ConfigurationDescription& out, std::string& error);

// The command a control or menu item binds without its quoted parameter
// ("Dialog.Show 'Scan Control'" binds "Dialog.Show"), and the parameter.
std::string BoundCommandName(const std::string& command);
std::string BoundCommandParameter(const std::string& command);
