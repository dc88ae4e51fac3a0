// The vector mathematics library as macros meet it: registered in the
// test's registry, created by ProgID, computing on planes and masks of a
// recording double.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/testing/FakeRecordingDocument.h"
#include "automation/testing/FakeVectorOverlay.h"
#include "interfaces/vectormath/IVoxcalc.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/registry/Registry.h"

namespace {

// Returns the text of a value, or the key's default value when name is null. A missing key and an
// unreadable value give different markers, so a test can tell removal of a whole key from a
// missing value. A text too long for the buffer also gives "<no value>".
std::string ReadValue(const std::string& key, const char* name = nullptr) {
  char text[512] = {};
  DWORD size = sizeof text;
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<no key>";
  const LONG result = RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(opened);
  return result == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

const std::string kClassKey = "CLSID\\{5329DEFA-296D-424E-A295-AC413C20AC41}";

class VoxcalcServer : public ::testing::Test {
 protected:
  // COM is initialised and the library registered anew for each test, so a test may unregister it
  // without affecting the next one.
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(VOXCALC_SERVER_PATH), S_OK);
  }
  void TearDown() override {
    // Unused libraries are unloaded while COM is still initialised, so this has to come before
    // CoUninitialize.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
};

TEST_F(VoxcalcServer, RegistrationWritesTheClassKeysAndRemovesThem) {
  EXPECT_EQ(ReadValue(kClassKey), "Voxcalc.Voxcalc");
  EXPECT_EQ(ReadValue(kClassKey + "\\InprocServer32", "ThreadingModel"), "Both");
  // Only a part of the library's path is compared, as its directory depends on the build.
  EXPECT_NE(ReadValue(kClassKey + "\\InprocServer32").find("voxcalc"), std::string::npos);
  EXPECT_EQ(ReadValue(kClassKey + "\\TypeLib"), "{ED4E1FF2-B65A-43D4-96E8-17F3309C464A}");
  EXPECT_EQ(ReadValue("Voxcalc.Voxcalc.3.2\\CLSID"), "{5329DEFA-296D-424E-A295-AC413C20AC41}");
  // CurVer leads from the ProgID without a version to the one with it, which in turn leads to the
  // class id.
  EXPECT_EQ(ReadValue("Voxcalc.Voxcalc\\CurVer"), "Voxcalc.Voxcalc.3.2");
  EXPECT_EQ(ReadValue("TypeLib\\{ED4E1FF2-B65A-43D4-96E8-17F3309C464A}\\3.2"), "Voxcalc 3.2 Type Library");
  ASSERT_EQ(yrel::com::testing::UnregisterServerLibrary(VOXCALC_SERVER_PATH), S_OK);
  EXPECT_EQ(ReadValue(kClassKey), "<no key>");
  EXPECT_EQ(ReadValue("Voxcalc.Voxcalc"), "<no key>");
  EXPECT_EQ(ReadValue("Voxcalc.Voxcalc.3.2"), "<no key>");
  // Unregistering a second time, with the keys already gone, must still succeed.
  EXPECT_EQ(yrel::com::testing::UnregisterServerLibrary(VOXCALC_SERVER_PATH), S_OK);
}

TEST_F(VoxcalcServer, AMacroStyleClientComputesOnPlanesAndMasksOfARecording) {
  CLSID clsid{};
  // The class id comes from the registry through the ProgID, so this path depends on the
  // registration done in SetUp.
  ASSERT_EQ(CLSIDFromProgID(u"Voxcalc.Voxcalc", &clsid), S_OK);
  IVoxcalc* voxcalc = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVoxcalc, reinterpret_cast<void**>(&voxcalc)),
            S_OK);
  // One plane of 8 by 4 samples and two 8-bit channels: channel 0 is the source, channel 1
  // receives the result.
  FakeRecordingDocument doc(8, 4, 1, 1, {1, 1});
  doc.Fill(0, [](LONG, LONG, LONG line, LONG x) { return line * 10 + x; });
  FakeVectorOverlay overlay;
  overlay.elements.push_back({2, 1, 6, 3, {}});

  LONG size = 0;
  ASSERT_EQ(voxcalc->ImagePlaneSizeXY(&doc, &size), S_OK);
  std::vector<float> plane(size), doubled(size);
  std::vector<BYTE> mask(size);
  ASSERT_EQ(voxcalc->ReadImagePlaneXY(&doc, 0, 0, 0, size, plane.data()), S_OK);
  ASSERT_EQ(voxcalc->ReadRoiMaskXY(&doc, &overlay, -1, size, mask.data()), S_OK);
  ASSERT_EQ(voxcalc->MaskedMultiplyConst(size, plane.data(), 2.0f, mask.data(), plane.data()), S_OK);
  float average = 0;
  ASSERT_EQ(voxcalc->CalculateAverage(size, plane.data(), mask.data(), &average), S_OK);
  // Lines 1 and 2, columns 2..5: mean of (10 + 20) / 2 + 3.5, doubled.
  EXPECT_FLOAT_EQ(average, 2.0f * (15.0f + 3.5f));
  ASSERT_EQ(voxcalc->WriteImagePlaneXY(&doc, 1, 0, 0, size, plane.data()), S_OK);
  EXPECT_EQ(doc.Sample(1, 0, 0, 1, 2), 24);
  EXPECT_EQ(doc.Sample(1, 0, 0, 0, 2), 2);
  // Counted before the object is released, so it may not keep the recording or the overlay after
  // its calls.
  EXPECT_EQ(doc.ExtraReferences(), 0u);
  EXPECT_EQ(overlay.ExtraReferences(), 0u);
  // Must happen before TearDown frees unused libraries and closes COM.
  voxcalc->Release();
}

}  // namespace
