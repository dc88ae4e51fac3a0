#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "configtool/forms/Form.h"
#include "configtool/forms/ModalDialog.h"
#include "platform/win/UiService.h"

namespace {

using namespace yrel::setarn::forms;

// Counts the events a form's controls raise.
struct Events {
  int clicks = 0;
  int changes = 0;
};

TEST(ControlEvents, AValueSetFromCodeRaisesItsEventOnlyWhenItChanges) {
  struct Case {
    const char* name;
    std::function<void(Form&)> act;
    int clicks;
    int changes;
  } cases[] = {
      {"check box checked", [](Form& f) { f.Get<CheckBox>("Check").SetValue(1); }, 1, 0},
      {"check box checked twice", [](Form& f) { f.Get<CheckBox>("Check").SetValue(1); f.Get<CheckBox>("Check").SetValue(1); }, 1, 0},
      {"check box grayed", [](Form& f) { f.Get<CheckBox>("Check").SetValue(2); }, 1, 0},
      {"check box left unchecked", [](Form& f) { f.Get<CheckBox>("Check").SetValue(0); }, 0, 0},
      {"option selected", [](Form& f) { f.Get<OptionButton>("OptionA").SetValue(true); }, 1, 0},
      {"option selected again", [](Form& f) { f.Get<OptionButton>("OptionA").SetValue(true); f.Get<OptionButton>("OptionA").SetValue(true); }, 1, 0},
      {"option cleared", [](Form& f) { f.Get<OptionButton>("OptionA").SetValue(false); }, 0, 0},
      {"list index", [](Form& f) { f.Get<ComboBox>("List").SetListIndex(1); }, 1, 0},
      {"same list index", [](Form& f) { f.Get<ComboBox>("List").SetListIndex(1); f.Get<ComboBox>("List").SetListIndex(1); }, 1, 0},
      {"drop-down list text", [](Form& f) { f.Get<ComboBox>("List").SetText("b"); }, 1, 0},
      {"drop-down list unknown text", [](Form& f) { f.Get<ComboBox>("List").SetText("z"); }, 0, 0},
      {"editable combo text", [](Form& f) { f.Get<ComboBox>("Combo").SetText("b"); }, 0, 0},
      {"editable combo index", [](Form& f) { f.Get<ComboBox>("Combo").SetListIndex(0); }, 1, 0},
      {"text box text", [](Form& f) { f.Get<TextBox>("Text").SetText("x"); }, 0, 1},
      {"same text box text", [](Form& f) { f.Get<TextBox>("Text").SetText(""); }, 0, 0},
      {"tab", [](Form& f) { f.Get<TabControl>("Tabs").SetTab(2); }, 1, 0},
      {"current tab", [](Form& f) { f.Get<TabControl>("Tabs").SetTab(0); }, 0, 0},
  };
  for (const Case& c : cases) {
    Form form("test");
    Events events;
    const Handler click = [&] { ++events.clicks; };
    form.Add<CheckBox>("Check").OnClick(click);
    OptionGroup& group = form.Group("Frame");
    form.Add<OptionButton>("OptionA", &group).OnClick(click);
    form.Add<OptionButton>("OptionB", &group).OnClick(click);
    for (const char* name : {"List", "Combo"}) {
      ComboBox& combo = form.Add<ComboBox>(name, name == std::string("List") ? ComboBox::Style::DropDownList
                                                                              : ComboBox::Style::DropDownCombo);
      combo.AddItem("a");
      combo.AddItem("b");
      combo.OnClick(click);
    }
    form.Add<TextBox>("Text").OnChange([&] { ++events.changes; });
    form.Add<TabControl>("Tabs", std::vector<std::string>{"0", "1", "2"}).OnClick(click);
    c.act(form);
    EXPECT_EQ(events.clicks, c.clicks) << c.name;
    EXPECT_EQ(events.changes, c.changes) << c.name;
  }
}

TEST(ControlEvents, SelectingAnOptionClearsItsGroupWithoutTheirClick) {
  Form form("test");
  OptionGroup& group = form.Group("Frame");
  int clicksOfA = 0, clicksOfB = 0;
  OptionButton& a = form.Add<OptionButton>("A", &group);
  OptionButton& b = form.Add<OptionButton>("B", &group);
  OptionButton& other = form.Add<OptionButton>("Other", &form.Group("Other frame"));
  a.OnClick([&] { ++clicksOfA; });
  b.OnClick([&] { ++clicksOfB; });
  other.SetValue(true);
  a.SetValue(true);
  b.SetValue(true);
  EXPECT_FALSE(a.Value());
  EXPECT_TRUE(b.Value());
  EXPECT_TRUE(other.Value());
  EXPECT_EQ(clicksOfA, 1);
  EXPECT_EQ(clicksOfB, 1);
}

TEST(ControlEvents, AHandlerSeesTheNewValueAndMaySetOtherControls) {
  Form form("test");
  CheckBox& first = form.Add<CheckBox>("First");
  CheckBox& second = form.Add<CheckBox>("Second");
  int seen = -1;
  first.OnClick([&] {
    seen = first.Value();
    second.SetChecked(first.Checked());
  });
  int secondClicks = 0;
  second.OnClick([&] { ++secondClicks; });
  first.SetChecked(true);
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(second.Checked());
  EXPECT_EQ(secondClicks, 1);
}

TEST(ControlEvents, TheUserCannotReachDisabledControlsOrUnavailableTabs) {
  Form form("test");
  CheckBox& box = form.Add<CheckBox>("Box");
  CommandButton& button = form.Add<CommandButton>("Button");
  TabControl& tabs = form.Add<TabControl>("Tabs", std::vector<std::string>{"0", "1"});
  int clicks = 0;
  button.OnClick([&] { ++clicks; });
  box.SetEnabled(false);
  box.Press();
  button.SetEnabled(false);
  button.Press();
  tabs.SetTabEnabled(1, false);
  EXPECT_FALSE(tabs.Choose(1));
  EXPECT_EQ(tabs.Tab(), 0);
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(clicks, 0);
  // Code still may: availability only guards the user's choice.
  tabs.SetTab(1);
  EXPECT_EQ(tabs.Tab(), 1);
  EXPECT_THROW(box.SetValue(3), std::invalid_argument);
}

TEST(ControlEvents, ADropDownListEmptiesItsTextWhenCleared) {
  Form form("test");
  ComboBox& list = form.Add<ComboBox>("List", ComboBox::Style::DropDownList);
  list.AddItem("NDD1");
  EXPECT_TRUE(list.SetListIndex(0));
  EXPECT_EQ(list.Text(), "NDD1");
  EXPECT_FALSE(list.SetListIndex(1));
  list.Clear();
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "");
}

// A dialog with a name box and two buttons; OK closes only for "yes".
class AskDialog final : public ModalDialog {
 public:
  AskDialog() : ModalDialog("Ask") {
    Add<TextBox>("Name");
    Add<CommandButton>("OK").OnClick([this] {
      ++oks;
      if (Get<TextBox>("Name").Text() == "yes") Close();
    });
    Add<CommandButton>("Cancel").OnClick([this] { Close(); });
  }
  int oks = 0;

 protected:
  std::vector<std::string> Buttons() const override { return {"OK", "Cancel"}; }
  std::string InputBox() const override { return "Name"; }
};

TEST(ModalDialogs, AScriptTypesAndPressesUntilAButtonCloses) {
  struct Case {
    std::vector<yrel::platform::UiAnswer> script;
    int result;
    int oks;
  } cases[] = {{{{1, "yes"}}, 1, 1}, {{{1, "no"}, {1, "yes"}}, 1, 2}, {{{1, "no"}, {2, ""}}, 2, 1}, {{{0, ""}}, 0, 0},
               {{{7, "yes"}}, 0, 0}};
  for (const Case& c : cases) {
    AskDialog dialog;
    yrel::platform::SetUiScript(c.script);
    EXPECT_EQ(dialog.ShowModal(), c.result);
    EXPECT_EQ(dialog.oks, c.oks);
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), c.script.size());
    EXPECT_EQ(calls[0].caption, "Ask");
    EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Dialog);
  }
  yrel::platform::ClearUiScript();
}

TEST(ModalDialogs, APresenterShowsTheDialogUntilItsButtonClosesIt) {
  AskDialog dialog;
  int shown = 0;
  ModalDialog::SetPresenter([&](ModalDialog& shownDialog) {
    ++shown;
    EXPECT_TRUE(shownDialog.IsOpen());
    shownDialog.Get<TextBox>("Name").SetText("yes");
    shownDialog.Get<CommandButton>("OK").Press();
    EXPECT_FALSE(shownDialog.IsOpen());
  });
  yrel::platform::TakeUiCalls();
  EXPECT_EQ(dialog.ShowModal(), -1);
  ModalDialog::SetPresenter({});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(dialog.oks, 1);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "the UI service is not asked";
}

}  // namespace
