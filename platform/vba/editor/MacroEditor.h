#pragma once
// CMacroEditor: the engine's editor, a plain window owned by the host's
// frame: the list of the shown project's modules, the text of the selected
// one, edited as a text editor edits (lines broken with Return, Tab,
// selection, cut, copy and paste, Undo; the text goes back to the project
// when another module is chosen or the window hides), and the first compile
// error with its module and line. "Insert Module" adds a standard module;
// "View Project" asks the project's host to show it; "Save" keeps the text
// and asks the host to save the project (a refusal is shown on the error
// line, which otherwise gives the first compile error). The Immediate pane
// below the text shows the lines macros print with Debug.Print. The text
// shown is the one a run runs: the engine takes it before a run starts.
//
// Owner: the engine (one editor per engine). Threads: the engine's thread.
#include <string>

#include "platform/win/WinUser.h"

namespace yrel::vba::engine {
class CApcProject;
}

namespace yrel::vba::editor {

class CMacroEditor {
 public:
  explicit CMacroEditor(std::string title);
  ~CMacroEditor();
  CMacroEditor(const CMacroEditor&) = delete;
  CMacroEditor& operator=(const CMacroEditor&) = delete;

  // Shows (or hides) the window; a project given is the one shown, with the
  // module of `item` selected (null: the first).
  void Show(HWND owner, bool show, engine::CApcProject* project = nullptr, const char* item = nullptr);
  bool Visible() const;
  void Destroy();
  // The project goes: the editor lets go of it.
  void Forget(engine::CApcProject* project);
  // The text shown becomes the selected module's source.
  void KeepText();
  // A Debug.Print line: added to the Immediate pane (kept for the pane while
  // the window is not made yet).
  void Print(const std::string& line);

  // Its controls, for its host and tests.
  HWND Window() const { return window_; }
  HWND ModuleList() const { return list_; }
  HWND Text() const { return text_; }
  HWND ErrorLine() const { return error_; }
  HWND ViewButton() const { return view_; }
  HWND SaveButton() const { return save_; }
  HWND InsertButton() const { return insert_; }
  HWND RemoveButton() const { return remove_; }
  HWND Immediate() const { return immediate_; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Layout(int width, int height);
  void Fill(const char* item);
  void Select(int index);
  void ShowErrors();
  void Save();
  void InsertModule();
  void RemoveModule();

  std::string title_;
  HWND window_ = nullptr, list_ = nullptr, text_ = nullptr, error_ = nullptr, view_ = nullptr, save_ = nullptr,
       insert_ = nullptr, remove_ = nullptr, immediate_ = nullptr;
  engine::CApcProject* project_ = nullptr;  // borrowed; the project tells the editor when it goes
  std::string selected_;
  std::string printed_;  // the Immediate pane's lines, CR LF ended
};

}  // namespace yrel::vba::editor
