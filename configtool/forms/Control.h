#pragma once
// The controls of the tool's forms and their event rules:
//   - a value set from code raises the control's event as a user action
//     would, and only when the value changes: a check box's or option
//     button's value, a list's index and a drop-down list's text raise
//     Click; a text box's text raises Change; an editable combo's text
//     raises nothing;
//   - a check box holds 0 (unchecked), 1 (checked) or 2 (grayed);
//   - selecting an option button clears the others of its group without
//     raising their Click.
// A control belongs to its form; handlers run synchronously on the UI
// thread and may set other controls (nested events run at once).
#include <functional>
#include <string>
#include <vector>

namespace yrel::setarn::forms {

using Handler = std::function<void()>;

class Control {
 public:
  explicit Control(std::string name) : name_(std::move(name)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  // The tab page the control sits on; -1 outside the tabs.
  int Page() const { return page_; }
  void SetPage(int page) { page_ = page; }
  // The page of a tab control within that page the control sits on (a tab
  // control on a page holds pages of its own); empty tabs: none.
  const std::string& InnerTabs() const { return innerTabs_; }
  int InnerPage() const { return innerPage_; }
  void SetInnerPage(const std::string& tabs, int page) {
    innerTabs_ = tabs;
    innerPage_ = page;
  }
  // The distance of the control's top edge from its container's (twips).
  int Top() const { return top_; }
  void SetTop(int top) { top_ = top; }
  // Its place in the window's rows of columns: whether it starts a row, how
  // many columns it spans (0: the form's usual span; kWholeRow: the row, or
  // all of its frame's) and how many rows it is high. A frame's span is the
  // columns it takes; frames of fewer columns stand side by side.
  static constexpr int kWholeRow = 1000;
  bool NewRow() const { return newRow_; }
  Control& SetNewRow(bool newRow = true) {
    newRow_ = newRow;
    return *this;
  }
  int Span() const { return span_; }
  int Lines() const { return lines_; }
  Control& SetSpan(int columns, int lines = 1) {
    span_ = columns;
    lines_ = lines;
    return *this;
  }
  // The frame the control sits in (the name of a frame label; empty: none).
  const std::string& Frame() const { return frame_; }
  Control& SetFrame(const std::string& frame) {
    frame_ = frame;
    return *this;
  }

  // The colour of its text as a colour reference (0x00bbggrr); -1: the usual.
  int ForeColor() const { return foreColor_; }
  void SetForeColor(int color) { foreColor_ = color; }
  // Bold text: a value that stands out from the captions around it.
  bool Bold() const { return bold_; }
  Control& SetBold(bool bold = true) {
    bold_ = bold;
    return *this;
  }
  // A thin edge around a label (a value shown in a box of its own).
  bool Bordered() const { return bordered_; }
  Control& SetBordered(bool bordered = true) {
    bordered_ = bordered;
    return *this;
  }

  // Click, raised by code or by the user (Press).
  void OnClick(Handler handler) { click_ = std::move(handler); }
  void RaiseClick() const {
    if (click_) click_();
  }

 protected:
  Handler click_;

 private:
  std::string name_;
  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  int page_ = -1;
  std::string innerTabs_;
  int innerPage_ = -1;
  int top_ = 0;
  bool newRow_ = false;
  int span_ = 0, lines_ = 1;
  std::string frame_;
  int foreColor_ = -1;
  bool bold_ = false;
  bool bordered_ = false;
};

// A label or frame: a caption only. A frame is drawn around the controls
// that name it as their frame.
class Label final : public Control {
 public:
  using Control::Control;
  bool IsFrame() const { return frame_; }
  void SetIsFrame(bool frame) { frame_ = frame; }
  // The program's icon in place of a caption (an About box's picture).
  bool ShowsIcon() const { return icon_; }
  Label& SetShowsIcon(bool icon = true) {
    icon_ = icon;
    return *this;
  }
  // Its caption centred in its place (a heading), else from the left.
  bool Centred() const { return centred_; }
  Label& SetCentred(bool centred = true) {
    centred_ = centred;
    return *this;
  }

 private:
  bool frame_ = false;
  bool centred_ = false;
  bool icon_ = false;
};

// A push button; Press is the user's click (ignored while disabled). A
// button of a menu is that menu's entry in the window's menu bar.
class CommandButton final : public Control {
 public:
  using Control::Control;
  void Press() const {
    if (Enabled()) RaiseClick();
  }
  const std::string& Menu() const { return menu_; }
  void SetMenu(const std::string& menu) { menu_ = menu; }

 private:
  std::string menu_;
};

class CheckBox final : public Control {
 public:
  using Control::Control;
  static constexpr int kUnchecked = 0, kChecked = 1, kGrayed = 2;
  int Value() const { return value_; }
  bool Checked() const { return value_ == kChecked; }
  void SetValue(int value);
  void SetChecked(bool checked) { SetValue(checked ? kChecked : kUnchecked); }
  // The user's click toggles between checked and unchecked.
  void Press();

 private:
  int value_ = kUnchecked;
};

class OptionGroup;

class OptionButton final : public Control {
 public:
  OptionButton(std::string name, OptionGroup* group);
  bool Value() const { return value_; }
  // Selecting raises Click when it was not selected; clearing raises nothing.
  void SetValue(bool value);
  void Press() {
    if (Enabled()) SetValue(true);
  }

 private:
  friend class OptionGroup;
  OptionGroup* group_;
  bool value_ = false;
};

// The option buttons of one frame.
class OptionGroup {
 public:
  void Add(OptionButton* button) { buttons_.push_back(button); }
  void Select(OptionButton* chosen);

 private:
  std::vector<OptionButton*> buttons_;
};

class TextBox final : public Control {
 public:
  using Control::Control;
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  void OnChange(Handler handler) { change_ = std::move(handler); }
  // A character shown for each one typed (a password box); 0: the text itself.
  char PasswordChar() const { return password_; }
  void SetPasswordChar(char mask) { password_ = mask; }
  // The selected part of the text (start, length), as the program last chose it;
  // each choice counts once, and the window selects it in the box's field.
  int SelectionStart() const { return selectionStart_; }
  int SelectionLength() const { return selectionLength_; }
  int SelectionChoices() const { return selectionChoices_; }
  void Select(int start, int length) {
    selectionStart_ = start;
    selectionLength_ = length;
    ++selectionChoices_;
  }
  // A text box without a field's edge (a message line).
  bool Borderless() const { return borderless_; }
  void SetBorderless(bool borderless) { borderless_ = borderless; }

 private:
  std::string text_;
  Handler change_;
  char password_ = 0;
  bool borderless_ = false;
  int selectionStart_ = 0, selectionLength_ = 0, selectionChoices_ = 0;
};

class ComboBox final : public Control {
 public:
  enum class Style { DropDownList, DropDownCombo };
  ComboBox(std::string name, Style style) : Control(std::move(name)), style_(style) {}
  Style GetStyle() const { return style_; }
  void Clear();
  void AddItem(const std::string& item);
  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::string& List(int index) const { return items_.at(static_cast<size_t>(index)); }
  long ItemData(int index) const { return data_.at(static_cast<size_t>(index)); }
  void SetItemData(int index, long data) { data_.at(static_cast<size_t>(index)) = data; }
  // -1 when nothing is selected.
  int ListIndex() const { return index_; }
  // Raises Click when the index changes; an index outside the list is refused.
  bool SetListIndex(int index);
  const std::string& Text() const { return text_; }
  // A drop-down list selects the entry of that text (Click when it
  // changes; false when no entry has it); an editable combo takes any text
  // silently.
  bool SetText(const std::string& text);

 private:
  Style style_;
  std::vector<std::string> items_;
  std::vector<long> data_;
  int index_ = -1;
  std::string text_;
};

// A tab control: the current tab and, per tab, its availability (an
// unavailable tab cannot be chosen by the user).
class TabControl final : public Control {
 public:
  TabControl(std::string name, std::vector<std::string> captions);
  int Tabs() const { return static_cast<int>(captions_.size()); }
  const std::string& TabCaption(int index) const { return captions_.at(static_cast<size_t>(index)); }
  int Tab() const { return tab_; }
  // Raises Click when the current tab changes.
  void SetTab(int index);
  // The user's choice of a tab: refused for an unavailable one.
  bool Choose(int index);
  bool TabEnabled(int index) const { return enabled_.at(static_cast<size_t>(index)); }
  void SetTabEnabled(int index, bool enabled) { enabled_.at(static_cast<size_t>(index)) = enabled; }

 private:
  std::vector<std::string> captions_;
  std::vector<bool> enabled_;
  int tab_ = 0;
};

}  // namespace yrel::setarn::forms
