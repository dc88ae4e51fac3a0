/*
 * Answers the program's message boxes and dialogs from prepared answers or with real windows.
 * MessageBoxA packs its arguments into a UiCall, AskUi carries it to the main thread, and
 * AnswerOnMainThread tries the script, then the responder, then a window or a headless default.
 * Finished calls are recorded until TakeUiCalls collects them. One mutex guards the script, the
 * responder and the record; the pointer to the box on screen has no lock and belongs to the main
 * thread, where FindShownBox and ClickShownBox use it.
 */
#include "platform/win/UiService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/win/DesktopInput.h"
#include "platform/win/InputBoxWindow.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PrintDialogAnswer.h"
#include "platform/win/WinUser.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform {
namespace {

struct UiState {
  std::mutex lock;
  std::deque<UiAnswer> script;
  std::function<UiAnswer(const UiCall&)> responder;
  bool scripted = false;
  std::vector<UiCall> calls;
};

UiState& State() {
  // Allocated once and not freed, so it can still be used while static objects are being destroyed
  // at exit.
  static auto* state = new UiState;
  return *state;
}

// The order matters: the default button bits of a style index into this list, for real boxes and
// for headless answers alike.
std::vector<int> ButtonsOf(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
  }
  return {IDOK};
}

// The box shown now (main thread).
QMessageBox*& ShownQtBox() {
  static QMessageBox* shown = nullptr;
  return shown;
}

// A real box on the desktop (main thread).
int ShowQtMessageBox(const UiCall& call) {
  QMessageBox box;
  box.setText(QString::fromUtf8(call.text.c_str()));
  box.setWindowTitle(QString::fromUtf8(call.caption.c_str()));
  switch (call.style & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
  }
  // Indexed by the button ids, from IDOK = 1 to IDNO = 7. The ampersand marks the keyboard
  // shortcut and is stripped again by FindShownBox.
  static const char* names[] = {"", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};
  std::vector<std::pair<QPushButton*, int>> buttons;
  for (int id : ButtonsOf(call.style))
    buttons.emplace_back(box.addButton(QString::fromUtf8(names[id]), QMessageBox::ActionRole), id);
  // The default button bits shifted right by 8 give an index: MB_DEFBUTTON2 is 0x100 and gives 1.
  // An index past the end falls back to the last button.
  box.setDefaultButton(buttons[std::min<size_t>((call.style & MB_DEFMASK) >> 8, buttons.size() - 1)].first);
  // The box is modal to the whole program; while it is open the thread's
  // own messages (timers, posted work) go on, as they do in a modal dialog.
  box.setWindowModality(Qt::ApplicationModal);
  // A click ends the box inside the wait for the thread's next message; the
  // box posts one, so that its loop ends though nothing else comes (a
  // process with no window or timer of its own).
  const DWORD thread = CurrentQueueThreadId();
  QObject::connect(&box, &QDialog::finished, [thread] { PostThreadMessageA(thread, WM_NULL, 0, 0); });
  ShownQtBox() = &box;
  box.show();
  bool quit = false;
  int quitCode = 0;
  while (box.isVisible()) {
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // GetMessageA returns 0 for WM_QUIT and -1 for an error; both end the wait, but only the first
    // is a quit.
    if (got <= 0) {
      quit = got == 0;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ShownQtBox() = nullptr;
  // This loop consumed the WM_QUIT, so it is posted again for the loop outside, with its exit
  // code.
  if (quit) PostQuitMessage(quitCode);
  for (auto& [button, id] : buttons)
    if (box.clickedButton() == button) return id;
  // The box was closed without a button. A plain OK box answers IDOK and the others IDCANCEL, even
  // a style that has no Cancel button.
  return (call.style & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

// A real file or colour dialog on the desktop (main thread).
UiAnswer ShowQtDialog(const UiCall& call) {
  UiAnswer answer;
  answer.result = 0;
  QString title = QString::fromUtf8(call.caption.c_str());
  const QString start = QString::fromUtf8(call.path.c_str());
  // "Text (*.txt)|*.txt|All (*.*)|*.*" as Qt's "Text (*.txt);;All (*.*)".
  QStringList parts = QString::fromUtf8(call.text.c_str()).split('|');
  QStringList filters;
  // Takes the parts in pairs of name and pattern, and ignores an odd one at the end.
  // "Images|*.png;*.jpg" becomes "Images (*.png *.jpg)", since Qt separates patterns with spaces.
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1].replace(';', ' ') + ")";
  QString chosen;
  constexpr UINT kAllowMultiSelect = 0x00000200;  // OFN_ALLOWMULTISELECT
  if (call.kind == UiKind::OpenFile && (call.style & kAllowMultiSelect)) {
    // Several files, one name a line.
    chosen = QFileDialog::getOpenFileNames(nullptr, title, start, filters.join(";;")).join('\n');
  } else if (call.kind == UiKind::OpenFile) {
    chosen = QFileDialog::getOpenFileName(nullptr, title, start, filters.join(";;"));
  }
  else if (call.kind == UiKind::SaveFile) chosen = QFileDialog::getSaveFileName(nullptr, title, start, filters.join(";;"));
  if (call.kind == UiKind::ChooseColor) {
    QColor color = QColorDialog::getColor(Qt::white, nullptr, title);
    // A cancelled colour dialog returns an invalid colour, which leaves the result at 0.
    if (color.isValid()) answer.result = IDOK, answer.color = RGB(color.red(), color.green(), color.blue());
    return answer;
  }
  if (!chosen.isEmpty()) answer.result = IDOK, answer.text = chosen.toStdString();
  return answer;
}

// Picks one source for the answer: the next script entry first, the responder when the script is
// empty. An answer with show set hands the question on to the real window.
UiAnswer AnswerOnMainThread(UiCall call) {
  UiState& state = State();
  std::function<UiAnswer(const UiCall&)> responder;
  UiAnswer answer;
  bool fromScript = false;
  {
    // The lock is held just while choosing. A responder may set another one, and a dialog runs a
    // message loop in which further calls can arrive; both would deadlock on a held mutex.
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.script.empty()) {
      answer = state.script.front();
      state.script.pop_front();
      fromScript = !answer.show;
    } else if (state.responder) {
      responder = state.responder;
    }
  }
  if (responder) {
    answer = responder(call);
    fromScript = !answer.show;
  }
  if (!fromScript) {
    if (!IsHeadless() && call.kind == UiKind::Box) {
      answer.result = ShowQtMessageBox(call);
    } else if (!IsHeadless() && (call.kind == UiKind::OpenFile || call.kind == UiKind::SaveFile ||
                                 call.kind == UiKind::ChooseColor)) {
      answer = ShowQtDialog(call);
    } else if (!IsHeadless() && call.kind == UiKind::PrintSetup) {
      answer = win::AnswerWithPrintDialog(call);
    } else if (!IsHeadless() && call.kind == UiKind::Dialog && !call.window) {
      // A question for a text (an input box): the user answers it in a window.
      answer.result = win::RunInputBoxWindow(call.owner, call.text, call.caption, call.initial, &answer.text) ? IDOK : 0;
    } else {
      // Reached when headless, or for a dialog without a window of its own here. A box takes its
      // default button and anything else answers 0, with a line on stderr so the missing script
      // entry is noticed.
      answer.result = call.kind == UiKind::Box ? DefaultMessageBoxAnswer(call.style) : 0;
      std::fprintf(stderr, "ui: unscripted %s \"%s\" answered %d\n",
                   call.kind == UiKind::Box ? "message box" : "dialog", call.text.c_str(), answer.result);
    }
  }
  call.scripted = fromScript;
  std::lock_guard<std::mutex> guard(state.lock);
  // Recorded after the answer, so a call asked while this one was open comes earlier in the list.
  state.calls.push_back(call);
  return answer;
}

}  // namespace

void SetUiScript(std::vector<UiAnswer> answers) {
  UiState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.script.assign(answers.begin(), answers.end());
}

// Replaces the previous responder. It is not consulted while script entries remain.
void SetUiResponder(std::function<UiAnswer(const UiCall&)> responder) {
  UiState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.responder = std::move(responder);
}

void AnswerEveryCall(int result) {
  SetUiResponder([result](const UiCall&) {
    UiAnswer answer;
    answer.result = result;
    return answer;
  });
}

void ClearUiScript() {
  UiState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.script.clear();
  state.responder = nullptr;
}

// Tells whether the next call has a prepared answer. It is not a pure query: a leading show entry
// is removed, so asking twice for one call would use up or report the entry after it.
bool UiAnswerScripted() {
  UiState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // A scripted "show" leaves this call to the desktop: it is used up here.
  if (!state.script.empty() && state.script.front().show) {
    state.script.pop_front();
    return false;
  }
  return !state.script.empty() || static_cast<bool>(state.responder);
}

std::vector<UiCall> TakeUiCalls() {
  UiState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  std::vector<UiCall> calls;
  // Swapping empties the record, so a call is handed out once.
  calls.swap(state.calls);
  return calls;
}

bool FindShownBox(ShownBox& shown) {
  QMessageBox* box = ShownQtBox();
  // The button positions read below are screen coordinates, so the box must have a native window
  // that is already exposed.
  if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed()) return false;
  shown.caption = box->windowTitle().toStdString();
  shown.text = box->text().toStdString();
  shown.buttons.clear();
  for (QAbstractButton* button : box->buttons()) {
    const QPoint origin = button->mapToGlobal(QPoint(0, 0));
    shown.buttons.push_back({button->text().remove('&').toStdString(), origin.x(), origin.y(), button->width(),
                             button->height()});
  }
  return true;
}

// Matches part of the box's text but the full button label without its ampersand. Waiting also
// covers a different box being open, so the caller can try again; NoButton means the right box
// lacks that label.
BoxClick ClickShownBox(const std::string& text, const std::string& button, ShownBox& box) {
  if (!FindShownBox(box) || box.text.find(text) == std::string::npos) return BoxClick::Waiting;
  for (const ShownButton& b : box.buttons)
    if (b.text == button) {
      // Aims at the middle of the button: left 100 and width 80 give x = 140.
      win::DesktopClick(POINT{b.left + b.width / 2, b.top + b.height / 2});
      return BoxClick::Clicked;
    }
  return BoxClick::NoButton;
}

int DefaultMessageBoxAnswer(UINT style) {
  std::vector<int> buttons = ButtonsOf(style);
  size_t index = (style & MB_DEFMASK) >> 8;
  return buttons[std::min(index, buttons.size() - 1)];
}

void RunOnUiThread(const std::function<void()>& work) {
  // On the main thread this is 0, which makes the work run directly below.
  const DWORD main = IsGuiThread() ? 0 : win::MainQueueThreadId();
  // Without a main thread loop (never during a session) the work runs here.
  if (!main || !win::RunOnQueueThread(main, work)) work();
}

void AnswerWaitingCalls() {
  // A thread without a queue has nothing waiting, and none is created for it.
  if (auto queue = win::CurrentQueueIfAny()) win::DispatchIncomingSent(*queue);
}

UiAnswer AskUi(const UiCall& request) {
  UiCall call = request;
  call.fromMainThread = IsGuiThread();
  // A worker's question is answered by the main thread's message loop.
  UiAnswer answer;
  answer.result = 0;
  // The lambda writes to a local by reference, so the work must have finished when RunOnUiThread
  // returns.
  RunOnUiThread([&] { answer = AnswerOnMainThread(call); });
  return answer;
}

}  // namespace yrel::platform

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  yrel::platform::UiCall call;
  call.kind = yrel::platform::UiKind::Box;
  call.owner = owner;
  call.text = text ? text : "";
  // A null caption becomes "Error", while a null text becomes empty.
  call.caption = caption ? caption : "Error";
  call.style = type;
  return yrel::platform::AskUi(call).result;
}
