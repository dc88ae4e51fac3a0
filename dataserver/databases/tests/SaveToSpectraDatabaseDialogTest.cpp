/*
 * Runs the dialog that manages and saves dye spectra against a real, newly created dye database. A
 * test installs a callback that plays the user while the dialog is open, then shows the dialog,
 * and afterwards asks the database what has changed. The callback is entered again for any dialog
 * opened from within, so tests that expect one tell them apart by caption or by counting. Message
 * boxes are answered from a queue and their texts kept, which lets a test check both what was
 * asked and how often.
 */
#include "dataserver/databases/SaveToSpectraDatabaseDialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseObject.h"
#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "platform/dao/testing/DaoFixture.h"

namespace {

using yrel::dyedb::CDyeDatabase;

class SaveToSpectraDatabaseDialogTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // An ASSERT inside a helper leaves only that helper; this wrapper makes the setup stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(OpenNewDatabase());
  }
  // `server` on a new, empty dye database.
  void OpenNewDatabase() {
    const std::string path = yrel::dao::testing::NewTestDatabasePath("spectradialog");
    yrel::dyedb::CreateDyeDatabase(path);
    CComObject<CDyeDatabase>* object = nullptr;
    ASSERT_EQ(CComObject<CDyeDatabase>::CreateInstance(&object), S_OK);
    // CreateInstance hands out an object with a reference count of zero, and this assignment takes
    // the first reference. On a repeated call it also releases the database used before.
    server = object;
    ASSERT_EQ(server->Open(CComBSTR(path.c_str())), S_OK);
  }
  // The dialog is handed to `run` while it is live; boxes are answered from `boxes` (else OK) and recorded.
  void Run(std::function<int(HWND)> run) {
    yrel::platform::SetUiResponder([this, run](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Dialog) {
        answer.result = run(call.window);
      } else {
        texts.push_back(call.text);
        // The queue holds answers for the first boxes only; once it is empty every further box
        // gets OK.
        answer.result = boxes.empty() ? IDOK : boxes.front();
        if (!boxes.empty()) boxes.pop_front();
      }
      return answer;
    });
  }
  // Writes a dye with a single emission point and no excitation. The folder need not exist
  // beforehand: tests call this on an empty database.
  void Dye(const char* folder, const char* name, const char* comment) {
    double point[] = {519, 1};
    ASSERT_EQ(server->WriteDye(CComBSTR(name), CComBSTR(folder), point, 1, nullptr, 0, CComBSTR(comment)), S_OK);
  }
  bool DyeExists(const char* folder, const char* name) {
    LONG count = 0;
    return server->GetEmissionCount(CComBSTR(folder), CComBSTR(name), &count) == S_OK;
  }
  // The word "missing" stands for a failed lookup, so a comparison with an expected comment also
  // proves that the dye exists.
  std::string Comment(const char* folder, const char* name) {
    CComBSTR text;
    if (server->GetComment(CComBSTR(folder), CComBSTR(name), &text) != S_OK) return "missing";
    return yrel::com::BstrToUtf8(text);
  }
  bool FolderExists(const char* folder) {
    VARIANT_BOOL exists = VARIANT_FALSE;
    return server->FolderExists(CComBSTR(folder), &exists) == S_OK && exists;
  }
  // Clears the selection first, because commands would otherwise work on selected nodes instead of
  // the current one. Folder paths need their trailing backslash.
  static void Select(CKqvDyeTreeControl* tree, const char* path) {
    tree->ClearSelection();
    CDyeTreeNode* node = tree->FindNode(path);
    ASSERT_NE(node, nullptr) << path;
    tree->SetCurrentNode(node);
  }

  CComPtr<IDyeDatabase> server;
  std::deque<int> boxes;
  std::vector<std::string> texts;
};

TEST_F(SaveToSpectraDatabaseDialogTest, TheManagerHasOnlyACloseButton) {
  std::string caption, close;
  bool cancelShown = true;
  CSaveToSpectraDatabaseDialog dialog;
  Run([&](HWND hwnd) {
    char text[64] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    caption = text;
    ::GetDlgItemTextA(hwnd, IDOK, text, sizeof text);
    close = text;
    cancelShown = ::IsWindowVisible(::GetDlgItem(hwnd, IDCANCEL)) != 0;
    return IDOK;
  });
  // Without a database the manager must refuse; the values checked below come from the second
  // call.
  EXPECT_FALSE(dialog.ShowManager(nullptr));
  EXPECT_TRUE(dialog.ShowManager(server.p));
  EXPECT_EQ(caption, "Spectra Database");
  // The close button is the OK button with another caption, while Cancel exists but is hidden.
  EXPECT_EQ(close, "&Close");
  EXPECT_FALSE(cancelShown);
}

TEST_F(SaveToSpectraDatabaseDialogTest, AButtonObjectHoldsTheSpectrumControlWhileTheDialogLives) {
  CSaveToSpectraDatabaseDialog dialog;
  bool held = false;
  Run([&](HWND hwnd) {
    // FromHandlePermanent returns just objects that are attached to the window and makes no
    // temporary wrapper, so a match proves that the dialog's own button object holds the control.
    CWnd* control = CWnd::FromHandlePermanent(::GetDlgItem(hwnd, 2654));
    held = control && dynamic_cast<CButton*>(control) == dialog.SpectrumButton();
    return IDOK;
  });
  ASSERT_TRUE(dialog.ShowManager(server.p));
  EXPECT_TRUE(held) << "the spectrum control is subclassed by the dialog's button object";
  EXPECT_EQ(dialog.SpectrumButton(), nullptr) << "gone with the dialog's window";
}

// An object that answers nothing but IUnknown.
class PlainUnknown : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown) return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
  // Does not delete at zero, as the object lives on the stack. The count starts at 1 for the
  // test's own reference, so 1 at the end means that the dialog gave back all it took.
  ULONG STDMETHODCALLTYPE Release() override { return --count; }
  ULONG count = 1;
};

TEST_F(SaveToSpectraDatabaseDialogTest, WithoutADyeDatabaseNewAndRenameDoNothing) {
  PlainUnknown plain;
  int dialogs = 0;
  {
    CSaveToSpectraDatabaseDialog dialog;
    Run([&](HWND hwnd) {
      // The first call is the manager itself; a second would be a name prompt opened by one of the
      // buttons, which is cancelled and shows up in the count.
      if (++dialogs > 1) return IDCANCEL;  // a folder or rename dialog
      for (int button : {2651, 2653})
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, button)));
      return IDOK;
    });
    ASSERT_TRUE(dialog.ShowManager(&plain));
  }
  EXPECT_EQ(dialogs, 1) << "no folder name is asked for";
  EXPECT_TRUE(texts.empty()) << (texts.empty() ? "" : texts.front());
  EXPECT_EQ(plain.count, 1u) << "every reference given back with the dialog";
}

TEST_F(SaveToSpectraDatabaseDialogTest, SavingWantsAFolderAndStoresTheSpectrumThere) {
  ASSERT_EQ(server->CreateFolder(CComBSTR(u"Green")), S_OK);
  CDynArray<double> intensities, wavelengths, excitation;
  for (double v : {0.5, 1.0}) intensities.Add(v);
  // Wavelengths are passed in metres here: 510e-9 is 510 nm.
  for (double v : {510e-9, 520e-9}) wavelengths.Add(v);
  excitation.Add(488e-9);
  CSaveToSpectraDatabaseDialog dialog;
  bool stayed = false;
  Run([&](HWND hwnd) {
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDOK)));
    // OK was pressed with no folder chosen, so the window must still exist and a box must have
    // been shown. The folder and name are supplied next, and the returned IDOK acts as the second,
    // successful attempt.
    stayed = ::IsWindow(hwnd) && !texts.empty();
    Select(dialog.Tree(), "Green\\");
    ::SetDlgItemTextA(hwnd, 2650, "Measured");
    return IDOK;
  });
  ASSERT_TRUE(dialog.ShowSave(server.p, intensities, wavelengths, excitation, "HFT 488", "Plan 40x"));
  EXPECT_TRUE(stayed);
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts[0].find("Please select a folder"), std::string::npos) << texts[0];
  ASSERT_TRUE(DyeExists("Green", "Measured"));
  CComBSTR mbs;
  ASSERT_EQ(server->GetMbs(CComBSTR(u"Green"), CComBSTR(u"Measured"), &mbs), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(mbs), "HFT 488");
}

TEST_F(SaveToSpectraDatabaseDialogTest, CutAndPasteMovesEntriesAndASecondPasteCopies) {
  Dye("Green", "EGFP", "e");
  Dye("Green", "FITC", "f");
  ASSERT_EQ(server->CreateFolder(CComBSTR(u"Red")), S_OK);
  ASSERT_EQ(server->CreateFolder(CComBSTR(u"Blue")), S_OK);
  CSaveToSpectraDatabaseDialog dialog;
  Run([&](HWND) {
    // Cutting deletes nothing yet, it only greys the branch; Green disappears when the paste into
    // Red has succeeded.
    Select(dialog.Tree(), "Green\\");
    dialog.OnCut();
    EXPECT_TRUE(dialog.Tree()->FindNode("Green\\")->greyed);
    Select(dialog.Tree(), "Green\\FITC");
    // The current node is a dye, so the target is the folder around it, which is the very folder
    // that was cut. The checks at the end show that this attempt did not lose any entry.
    dialog.OnPaste();  // into the cut folder itself
    Select(dialog.Tree(), "Red\\");
    dialog.OnPaste();
    Select(dialog.Tree(), "Blue\\");
    dialog.OnPaste();
    return IDOK;
  });
  ASSERT_TRUE(dialog.ShowManager(server.p));
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts[0].find("Move to selected folder"), std::string::npos);
  EXPECT_FALSE(FolderExists("Green"));
  // Read after both pastes, so these also show that the paste into Blue left the entries in Red
  // alone.
  EXPECT_EQ(Comment("Red\\Green", "FITC"), "f");
  EXPECT_EQ(Comment("Red\\Green", "EGFP"), "e");
  EXPECT_EQ(Comment("Blue\\Green", "FITC"), "f") << "the second paste copies";
}

// Green is cut and pasted into Red, whose Red\Green\FITC the user keeps (No
// to overwriting it): the entries go in tree order, so the dyes before and
// after the kept one arrive and leave Green, and the kept one's source stays.
TEST_F(SaveToSpectraDatabaseDialogTest, APasteIntoAFolderWithADyeTheUserKeepsMovesTheOthersAndLeavesItsSource) {
  struct Entry {
    const char* folder;
    const char* name;
    const char* comment;  // null: no such dye
  };
  struct Case {
    const char* name;
    std::vector<Entry> before;
    std::vector<Entry> after;
  };
  // In the first case EGFP moves and FITC, which comes after it, is kept back, so Green still has
  // FITC with "new" and Red\Green still has "old". The second case adds GFP2 behind FITC and shows
  // that the refusal does not end the paste.
  const Case cases[] = {
      {"the kept dye last",
       {{"Green", "EGFP", "e"}, {"Green", "FITC", "new"}, {"Red\\Green", "FITC", "old"}},
       {{"Red\\Green", "FITC", "old"},
        {"Green", "FITC", "new"},
        {"Red\\Green", "EGFP", "e"},
        {"Green", "EGFP", nullptr}}},
      {"a dye after the kept one",
       {{"Green", "EGFP", "e"}, {"Green", "FITC", "new"}, {"Green", "GFP2", "g"}, {"Red\\Green", "FITC", "old"}},
       {{"Red\\Green", "FITC", "old"},
        {"Red\\Green", "GFP2", "g"},
        {"Green", "GFP2", nullptr},
        {"Green", "FITC", "new"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty database, or the dyes of the case before would take part in the
    // paste.
    ASSERT_NO_FATAL_FAILURE(OpenNewDatabase());
    for (const Entry& dye : c.before) ASSERT_NO_FATAL_FAILURE(Dye(dye.folder, dye.name, dye.comment));
    texts.clear();
    // One answer only; boxes after the first fall back to OK.
    boxes = {IDNO};  // keep Red\Green\FITC
    CSaveToSpectraDatabaseDialog dialog;
    Run([&](HWND) {
      Select(dialog.Tree(), "Green\\");
      dialog.OnCut();
      Select(dialog.Tree(), "Red\\");
      dialog.OnPaste();
      return IDOK;
    });
    ASSERT_TRUE(dialog.ShowManager(server.p));
    // Green cannot go, since it still holds the dye that was not written.
    EXPECT_TRUE(FolderExists("Green")) << "a folder with an entry not written is not deleted";
    for (const Entry& dye : c.after) {
      SCOPED_TRACE(std::string(dye.folder) + "\\" + dye.name);
      if (dye.comment) EXPECT_EQ(Comment(dye.folder, dye.name), dye.comment);
      else EXPECT_FALSE(DyeExists(dye.folder, dye.name));
    }
  }
}

TEST_F(SaveToSpectraDatabaseDialogTest, FieldsOfTheCurrentDyeAreWrittenWhenTheyLoseTheFocus) {
  Dye("Green", "FITC", "old");
  CSaveToSpectraDatabaseDialog dialog;
  std::string shownExcitation;
  Run([&](HWND hwnd) {
    // The change notification that follows is sent by hand, so the dialog treats FITC as the
    // current dye before the fields are edited.
    Select(dialog.Tree(), "Green\\FITC");
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(kDyeTreeControlId, kDyeTreeChanged),
                   reinterpret_cast<LPARAM>(dialog.Tree()->m_hWnd));
    // Setting text from code clears an edit control's modified flag, so the flag is set again to
    // make the text look typed. The focus loss is then sent as a notification, which is what
    // triggers the write.
    auto edit = [&](int id, const char* text) {
      ::SetDlgItemTextA(hwnd, id, text);
      ::SendDlgItemMessageA(hwnd, id, EM_SETMODIFY, TRUE, 0);
      ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, id)));
    };
    edit(2643, "reference");
    edit(2648, "488, 514-530");
    edit(2649, "HFT 488/543");
    char text[64] = {};
    ::GetDlgItemTextA(hwnd, 2648, text, sizeof text);
    shownExcitation = text;
    return IDOK;
  });
  ASSERT_TRUE(dialog.ShowManager(server.p));
  EXPECT_EQ(Comment("Green", "FITC"), "reference");
  // The field is shown again in the dialog's own format after the write: "488, 514-530" comes back
  // with units and spacing. It counts as two entries, a single line and a range.
  EXPECT_EQ(shownExcitation, "488 nm ,  514-530 nm");
  LONG entries = 0;
  ASSERT_EQ(server->GetExcitationCount(CComBSTR(u"Green"), CComBSTR(u"FITC"), &entries), S_OK);
  EXPECT_EQ(entries, 2);
  CComBSTR mbs;
  ASSERT_EQ(server->GetMbs(CComBSTR(u"Green"), CComBSTR(u"FITC"), &mbs), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(mbs), "HFT 488/543");
}

// Lets a callback tell a nested prompt from the main dialog. Text beyond 63 characters would be
// cut off.
std::string Caption(HWND hwnd) {
  char text[64] = {};
  ::GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

TEST_F(SaveToSpectraDatabaseDialogTest, NewFoldersAreMadeInTheCurrentFolderOnce) {
  Dye("Green", "FITC", "f");
  CSaveToSpectraDatabaseDialog dialog;
  std::string current;
  Run([&](HWND hwnd) {
    // Reached from inside OnNewFolder, which opens the prompt while the outer callback is still
    // running.
    if (Caption(hwnd) == "New Folder") {
      ::SetDlgItemTextA(hwnd, 1854, "Old");
      return IDOK;
    }
    // A dye is current, so the new folder goes into the dye's folder, Green, and becomes the
    // current node itself.
    Select(dialog.Tree(), "Green\\FITC");
    dialog.OnNewFolder();
    CSafeString path;
    if (dialog.Tree()->GetCurrentNode()) dialog.Tree()->GetCurrentNode()->GetFullPath(path);
    current = static_cast<const char*>(path);
    Select(dialog.Tree(), "Green\\");
    dialog.OnNewFolder();  // the same name again
    return IDOK;
  });
  ASSERT_TRUE(dialog.ShowManager(server.p));
  EXPECT_TRUE(FolderExists("Green\\Old"));
  EXPECT_EQ(current, "Green\\Old\\");
  // The one box belongs to the second attempt, which found the name taken; the first created its
  // folder without asking.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Folder \"Old\\\" already exist"), std::string::npos) << texts[0];
}

TEST_F(SaveToSpectraDatabaseDialogTest, RenamingAsksFirstAndLeavesAnUnchangedNameAlone) {
  Dye("Green", "FITC", "f");
  Dye("Green\\Sub", "EGFP", "e");
  boxes = {IDYES};
  CSaveToSpectraDatabaseDialog dialog;
  std::string prompt;
  Run([&](HWND hwnd) {
    // The caption ends in a space, and the comparison needs it.
    if (Caption(hwnd) == "Rename ") {
      char text[128] = {};
      ::GetDlgItemTextA(hwnd, 2586, text, sizeof text);
      prompt = text;
      ::SetDlgItemTextA(hwnd, 1854, "Greens");
      return IDOK;
    }
    Select(dialog.Tree(), "Green\\FITC");
    // Names that differ only in case count as unchanged, so no box may appear and the dye stays as
    // it is.
    EXPECT_TRUE(dialog.RenameNode(dialog.Tree()->GetCurrentNode(), "fitc"));  // the same name: nothing
    EXPECT_TRUE(texts.empty());
    // With a name passed in, a box asks for confirmation and takes the queued IDYES. With nullptr,
    // as for the folder below, the name comes from the prompt and no further box appears.
    EXPECT_TRUE(dialog.RenameNode(dialog.Tree()->GetCurrentNode(), "Fluorescein"));
    Select(dialog.Tree(), "Green\\");
    EXPECT_TRUE(dialog.RenameNode(dialog.Tree()->GetCurrentNode(), nullptr));
    return IDOK;
  });
  ASSERT_TRUE(dialog.ShowManager(server.p));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("will be renamed to \"Fluorescein\""), std::string::npos) << texts[0];
  EXPECT_NE(prompt.find("Rename folder \"Green\""), std::string::npos) << prompt;
  EXPECT_EQ(Comment("Greens", "Fluorescein"), "f");
  // A renamed folder takes its subfolders and their dyes along.
  EXPECT_EQ(Comment("Greens\\Sub", "EGFP"), "e");
  EXPECT_FALSE(FolderExists("Green"));
}

TEST_F(SaveToSpectraDatabaseDialogTest, TheTreesMenuOffersWhatTheCurrentNodeAllows) {
  Dye("Green", "FITC", "f");
  std::vector<std::string> menus;
  // One choice is used up for each menu opened, so the number of entries has to match the three
  // OnTreeContextMenu calls.
  std::deque<int> choices = {1762, 1760, 1762};  // Delete on the root (greyed), Copy, Delete
  CSaveToSpectraDatabaseDialog dialog;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // Boxes get Yes, which confirms the deletion.
    answer.result = IDYES;
    if (call.kind == yrel::platform::UiKind::Menu) {
      menus.push_back(call.text);
      answer.result = choices.front();
      choices.pop_front();
    } else if (call.kind == yrel::platform::UiKind::Dialog) {
      dialog.Tree()->SetCurrentNode(dialog.Tree()->GetRoot());
      dialog.OnTreeContextMenu();
      EXPECT_TRUE(FolderExists("Green")) << "Delete is greyed on the root";
      Select(dialog.Tree(), "Green\\");
      dialog.OnTreeContextMenu();
      EXPECT_TRUE(dialog.HasClipboard());
      Select(dialog.Tree(), "Green\\");
      dialog.OnTreeContextMenu();
      answer.result = IDOK;
    } else {
      texts.push_back(call.text);
    }
    return answer;
  });
  ASSERT_TRUE(dialog.ShowManager(server.p));
  ASSERT_EQ(menus.size(), 3u);
  // The first menu belongs to the root: items that cannot be used there are still listed.
  for (const char* item : {"New Folder", "Rename", "Delete", "Cut", "Copy", "Paste"})
    EXPECT_NE(menus[0].find(item), std::string::npos) << item << " in " << menus[0];
  EXPECT_FALSE(FolderExists("Green")) << "Delete on a folder asked and deleted";
  // A single box over all three menus: neither the delete on the root nor the copy asked anything.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("will be deleted"), std::string::npos);
}

// Sends the dialog the draw request that Windows would send for an owner-drawn button, with a
// canvas as target, once enabled and once disabled. One pure blue pixel is enough to recognise the
// coloured picture, and the greyed one must contain none.
TEST_F(SaveToSpectraDatabaseDialogTest, CommandButtonsShowTheirPictureGreyedWhenDisabled) {
  struct Drawn {
    bool blue = false;
  } enabled, disabled;
  CSaveToSpectraDatabaseDialog dialog;
  Run([&](HWND hwnd) {
    // Iterates over pointers, so the results land in the outer variables that are checked after
    // the dialog has closed.
    for (Drawn* drawn : {&enabled, &disabled}) {
      DibCanvas canvas(64, 40);
      DRAWITEMSTRUCT item{};
      item.CtlType = ODT_BUTTON;
      item.CtlID = 2644;  // Copy: a blue picture
      item.hwndItem = ::GetDlgItem(hwnd, 2644);
      item.hDC = canvas.Dc();
      item.rcItem = RECT{0, 0, 64, 40};
      item.itemState = drawn == &disabled ? ODS_DISABLED : 0;
      ::SendMessageA(hwnd, WM_DRAWITEM, 2644, reinterpret_cast<LPARAM>(&item));
      canvas.FreeDc();
      for (int y = 0; y < 40 && !drawn->blue; ++y)
        for (int x = 0; x < 64 && !drawn->blue; ++x) drawn->blue = canvas.At(x, y) == RGB(0, 0, 255);
    }
    return IDOK;
  });
  ASSERT_TRUE(dialog.ShowManager(server.p));
  EXPECT_TRUE(enabled.blue);
  EXPECT_FALSE(disabled.blue);
}

}  // namespace
