/*
 * Checks the render library's two message tables, one of plain texts and one of failures, and the
 * way a code becomes readable text. The fixture hands both tables to the module start, after which
 * texts are looked up by code through the string class, with or without inserts. Failures take a
 * second path: they are recorded first and then read back as a code with its finished text. The
 * recorded error outlives a single call, so the fixture clears it before and after each test.
 */
#include "dataserver/render3d/core/LibraryMessages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"

namespace {

class LibraryMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lookups in these tests rely on this registration. An assertion is used because nothing
    // after it could give a useful result.
    ASSERT_EQ(RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts), S_OK);
    ClearRecordedError();
  }
  void TearDown() override { ClearRecordedError(); }
  // A missing code fails the expectation inside but still returns a string, so the caller's
  // comparison goes on and reports the code too.
  static std::string Text(LONG code) {
    CSafeString text;
    EXPECT_TRUE(text.LoadTableString(code));
    return std::string(text);
  }
};

TEST_F(LibraryMessagesTest, TheTablesCoverTheirRangesInOrder) {
  struct Range {
    const ErrorMessageEntry* table;
    // Both ends are included: 0x01 to 0x29 makes 41 texts, and 0x01 to 0x13 makes 19 failures. The
    // failure codes have the top bit set, as failing HRESULTs do.
    DWORD first, last;
  } ranges[] = {{kRenderLibraryTexts, 0x00150001, 0x00150029}, {kRenderLibraryFailures, 0x80150001, 0x80150013}};
  for (const Range& range : ranges) {
    DWORD expected = range.first;
    const ErrorMessageEntry* entry = range.table;
    // A zero code ends each table. Counting expected along with the entries catches a gap, a
    // duplicate or a wrong order at the first entry concerned.
    for (; entry->code; ++entry, ++expected) {
      // The codes are signed, so they are cast before being compared with the unsigned range.
      EXPECT_EQ(static_cast<DWORD>(entry->code), expected);
      ASSERT_NE(entry->text, nullptr);
      EXPECT_EQ(Text(entry->code), entry->text) << std::hex << entry->code;
    }
    // After the last entry expected stands one past the range; a table cut short or grown by an
    // entry fails here.
    EXPECT_EQ(expected, range.last + 1);
    EXPECT_EQ(entry->text, nullptr);
  }
}

TEST_F(LibraryMessagesTest, TextsAreTheLibrarysOwnWordForWord) {
  // Texts are compared byte for byte, including spelling, line breaks and the two-byte UTF-8 forms
  // of the registered and micro signs. Editing a table entry listed here means editing its case as
  // well.
  struct Case {
    LONG code;
    const char* text;
  } cases[] = {
      {kTextRendering, "Rendering"},
      {kTextHardwareVertexProcessing, "\nHardware Vertex Processing"},
      {kTextReferenceRasterizer, "Microsoft\xC2\xAE Reference Rasterizer"},
      {kTextMicrometres, "\xC2\xB5m"},
      {kTextRendererNotResponding,
       "The rederer did not respond to an abort request.\n\nThis can happen during transfer of large memory blocks "
       "from or to the virtual memory region on the harddisk. You can wait or press the \"Terminate Renderer\" "
       "button. In the latter case the resources used by the renderer are not released."},
      {kTipRotatePerpendicular, "Rotates the object arround the axis perpendicular to the sceen."},
      {kTipAxes, "Draws the three object coordinate axes.\nx - red\ny - blue\nz - green"},
      {kTipTopView, "Rotates the object back to the inital (top view) orientation."},
      {kTipAnimation, "Activates the animation mode.\nThe object can be pushed by draging in the render display."},
      {kTipShiftMode, "Switches to mode where the image stack\ncan be shifted with the mouse."},
      {kErrNoOpenGlLibrary, "No OpenGl library found.\nOpenGl not Installed?"},
      {kErrOpenGlInvalidOperation,
       "OpenGL library reported that a procedure has been called\nin a state where the call of the procedure is not "
       "allowed"},
      {kErrNoRenderWindow, "There is no render window where the opertion could be applied to"},
      {kErrNoDirect3dDevice,
       "Unable to set up Direct3D device.\nNot installed? Version 7 and 8 are supported.\nWrong display resolution?"},
      {kErrBackBufferFormat, "Unexpected: Unknown format of the back buffer."},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.code), c.text) << std::hex << c.code;
}

TEST_F(LibraryMessagesTest, ARecordedFailureCarriesItsTextAndItsInserts) {
  // RecordError hands back the code it was given, so a caller can record and return in one
  // statement.
  EXPECT_EQ(RecordError(kErrNoRenderWindow), kErrNoRenderWindow);
  HRESULT code = 0;
  CSafeString text;
  ASSERT_TRUE(GetRecordedErrorAndText(&code, &text));
  EXPECT_EQ(code, kErrNoRenderWindow);
  EXPECT_STREQ(text, "There is no render window where the opertion could be applied to");
  EXPECT_EQ(GetRecordedError(), kErrNoRenderWindow) << "reading the text leaves it recorded";

  // The inserts fill the message's places in order: first the entry point, then the library.
  RecordErrorFormat(kErrOpenGlEntryMissing, "%s %s", "glTexImage3DEXT", "libGL.so.1");
  ASSERT_TRUE(GetRecordedErrorAndText(&code, &text));
  EXPECT_STREQ(text, "Entry point glTexImage3DEXT could not be found in OpenGl library libGL.so.1.\nLibrary corrupt?");

  CSafeString range;
  // The inserts are declared as %ld, so the arguments must be long, hence the L suffixes.
  ASSERT_TRUE(range.FormatTableString(kTextTextureSizeRange, "%ld %ld", 1L, 2048L));
  EXPECT_STREQ(range, "Texture coordinate size range: 1 - 2048");
}

}  // namespace
