/*
 * Drives the renderer selection dialog through its modal loop. A test sets the dialog's members,
 * hands Respond a callback, calls DoModal and then checks what the members hold. The callback
 * works on the live controls and returns the id that DoModal gives back, so Respond has to come
 * before DoModal. Renderer texts come from the fake library that the fixture holds, except in one
 * test that drops it and asks the library's own render window.
 */
#include <gtest/gtest.h>

#include <string>

#include "dataserver/render3d/RenderModule.h"
#include "dataserver/render3d/RendererSelectDialog.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/testing/FakeRenderLibrary.h"
#include "dataserver/render3d/tests/RenderFileTest.h"
#include "platform/base/Module.h"
#include "platform/com/Apartment.h"
#include "platform/win/Controls.h"

namespace {

// Opens COM and sets up the fake library before the base fixture, and takes them down in the
// opposite order. A test may reset library early, since a second reset in TearDown does nothing.
class RendererDialog : public RenderFileTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    library = std::make_unique<yrel::testing::FakeRenderLibrary>();
    RenderFileTest::SetUp();
  }
  void TearDown() override {
    RenderFileTest::TearDown();
    library.reset();
    CoUninitialize();
  }
  // Returns at most 255 characters of a control's text; a longer text is cut.
  static std::string Text(HWND dialog, int id) {
    char text[256] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  // IsWindowVisible also looks at the parents, so this is only meaningful while the dialog is on
  // screen. A control the template lacks counts as not visible.
  static bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
  // BM_CLICK is sent, not posted, so the dialog has handled the click when this returns.
  static void Press(HWND dialog, int id) {
    ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
  }
  std::unique_ptr<yrel::testing::FakeRenderLibrary> library;
};

TEST_F(RendererDialog, LabelsNameTheRenderersTheLibraryHas) {
  CRendererSelectDialog dialog(kRendererDialogFull);
  std::vector<std::string> labels;
  Respond([&](HWND d) {
    // The texts are copied out here because the controls are gone once DoModal returns.
    for (int id : CRendererSelectDialog::kLabelIds) labels.push_back(Text(d, id));
    return IDCANCEL;
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(labels, (std::vector<std::string>{"OpenGL software", "OpenGL hardware\nVersion Mesa 23.2", "Not available",
                                              "Not available", "Not available"}));
  // Renderer 0 had a text while the library could make its window. With that failing, it is
  // described like a renderer that does not exist.
  library->failWindow() = true;
  EXPECT_STREQ(CRendererSelectDialog::DescribeRenderer(0), "Not available");
}

// With the library's own render window the labels are its renderer texts:
// the two OpenGL renderers of this machine, with the hardware one's version,
// and the devices of the platform's Direct3D on Mesa chosen for kinds 2-4.
TEST_F(RendererDialog, OnTheLibraryTheLabelsAreItsRendererTexts) {
  // The fake must go before the module is initialised, so that the descriptions come from the
  // library itself.
  library.reset();
  ASSERT_EQ(InitializeRenderModule(GetModuleHandleA(nullptr)), S_OK);
  std::vector<std::string> labels;
  for (int i = 0; i < CRendererSelectDialog::kRendererCount; ++i)
    labels.push_back(static_cast<const char*>(CRendererSelectDialog::DescribeRenderer(i)));
  TerminateRenderModule();
  for (int i : {0, 1}) {
    EXPECT_NE(labels[i], "Not available") << i;
    // rfind with position 0 can match only at the very start, so 0 means "begins with" and any
    // other result means it does not.
    EXPECT_NE(labels[i].rfind("Not supported", 0), 0u) << i << ": " << labels[i];
  }
  EXPECT_NE(labels[1].find("\nVersion "), std::string::npos) << labels[1];
  // The expected start is loaded from the string table, so a change of wording there does not
  // break the test.
  CSafeString reference;
  ASSERT_TRUE(reference.LoadTableString(kTextReferenceRasterizer));
  EXPECT_EQ(labels[2].rfind(static_cast<const char*>(reference), 0), 0u) << labels[2];
  for (int i : {3, 4}) EXPECT_EQ(labels[i].rfind("Direct3D on Mesa ", 0), 0u) << i << ": " << labels[i];
  EXPECT_NE(labels[3], labels[4]) << "software and hardware vertex processing";
  for (int i : {2, 3, 4}) EXPECT_NE(labels[i].find("\nVersion 8"), std::string::npos) << i << ": " << labels[i];
}

// The memory field shows share times reference size in megabytes: 0.25 * 64 = 16.0 at first, and
// 0.8 * 64 = 51.2 after the default button. The upper bound, 3200, is 50 times the reference size.
TEST_F(RendererDialog, ChoicesAreReadBackAfterOk) {
  CRendererSelectDialog dialog(kRendererDialogFull);
  dialog.m_renderer = 1;
  dialog.m_displayLists = TRUE;
  dialog.m_referenceSize = 64 * 1048576.0;
  dialog.m_textureShare = 0.25;
  std::string shownBefore, shownAfterDefault;
  double minimum = -1, maximum = -1;
  bool hardwareChecked = false;
  Respond([&](HWND d) {
    hardwareChecked = ::SendDlgItemMessageA(d, kRendererOpenGlHardware, BM_GETCHECK, 0, 0) == BST_CHECKED;
    shownBefore = Text(d, kTextureMemoryEdit);
    Press(d, kRendererDirect3dSoftware);
    Press(d, kPaletteTexturesCheck);
    Press(d, kDisplayListsCheck);
    Press(d, kTextureMemoryDefault);
    shownAfterDefault = Text(d, kTextureMemoryEdit);
    // The range is read while the dialog is up, together with the controls it belongs to.
    dialog.GetBindingRange(kTextureMemoryEdit, &minimum, &maximum);
    return IDOK;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(hardwareChecked);
  EXPECT_EQ(shownBefore, "16.0");
  EXPECT_EQ(shownAfterDefault, "51.2");
  EXPECT_EQ(dialog.m_renderer, 2);
  EXPECT_TRUE(dialog.m_paletteTextures);
  EXPECT_FALSE(dialog.m_displayLists);
  EXPECT_DOUBLE_EQ(dialog.m_textureShare, 0.8);
  EXPECT_DOUBLE_EQ(minimum, 0.0);
  EXPECT_DOUBLE_EQ(maximum, 3200.0);
}

// The way back from text to share: 8 MB typed against a reference of 32 MB gives 8 / 32 = 0.25.
TEST_F(RendererDialog, ATypedTextureMemoryBecomesTheShare) {
  CRendererSelectDialog dialog(kRendererDialogFull);
  dialog.m_referenceSize = 32 * 1048576.0;
  dialog.m_textureShare = 0.5;
  // Setting the text from code does not mark the edit control as modified, so the flag is raised
  // by hand to imitate typing.
  Respond([&](HWND d) {
    ::SetDlgItemTextA(d, kTextureMemoryEdit, "8");
    ::SendDlgItemMessageA(d, kTextureMemoryEdit, EM_SETMODIFY, TRUE, 0);
    return IDOK;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(dialog.m_textureShare, 0.25);
}

TEST_F(RendererDialog, ThePseudo3dTemplateShowsTheOpenGlChoicesOnly) {
  CRendererSelectDialog dialog(kRendererDialogOpenGl);
  dialog.m_renderer = 0;
  std::vector<bool> shown;
  Respond([&](HWND d) {
    for (int id : CRendererSelectDialog::kRadioIds) shown.push_back(Visible(d, id));
    shown.push_back(Visible(d, kPaletteTexturesCheck));
    shown.push_back(Visible(d, kTextureMemoryEdit));
    Press(d, kRendererOpenGlHardware);
    return IDOK;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // Five radio buttons in the order of kRadioIds, then the palette check box and the memory field.
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false, false, false}));
  EXPECT_EQ(dialog.m_renderer, 1);
}

}  // namespace
