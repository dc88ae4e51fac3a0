#pragma once
// Region list tests: a clean region list folder ("ROIS" in the test's
// program folder), overlays with regions, and region list bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/tools/AddRoiListDialog.h"
#include "dataserver/toolbars/tools/RoiListFile.h"
#include "platform/base/PathLayer.h"

class RoiListTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\", posixRoot));
    folder = std::filesystem::path(posixRoot) / "ROIS";
    std::filesystem::remove_all(folder);
  }

  // A new overlay with `count` rectangles (the caller drops its use).
  static CVectorOverlay* Regions(int count) {
    auto* overlay = new CVectorOverlay;
    for (int i = 0; i < count; ++i) {
      const OverlayPoint knots[] = {{10.0 + i, 10.0}, {30.0 + i, 20.0 + 2 * i}};
      overlay->AddElement(kOverlayRectangle, knots, 2);
    }
    return overlay;
  }
  static std::string Block(const CVectorOverlay& overlay) {
    int size = 0;
    BYTE* block = overlay.SaveToBuffer(size);
    std::string bytes(reinterpret_cast<const char*>(block), block ? static_cast<size_t>(size) : 0);
    std::free(block);
    return bytes;
  }
  // The bytes of a region list file as the format lays them out.
  static std::string FileBytes(const std::string& description, const std::string& block) {
    std::string bytes(kRoiListHeader, 35);
    bytes.push_back('\0');
    const DWORD length = static_cast<DWORD>(description.size());
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes += description;
    bytes.push_back('\0');
    return bytes + block;
  }
  std::string Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return "C:\\ROIS\\" + name;
  }
  std::string Contents(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Boxes get `box`, the "Add ROI List" dialog gets `name`.
  static void AnswerBoxesAndName(int box, const char* name) {
    yrel::platform::SetUiResponder([box, name](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Dialog) {
        ::SetDlgItemTextA(call.window, CAddRoiListDialog::kNameEdit, name);
        ::SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(CAddRoiListDialog::kNameEdit, EN_KILLFOCUS),
                       reinterpret_cast<LPARAM>(::GetDlgItem(call.window, CAddRoiListDialog::kNameEdit)));
        answer.result = IDOK;
      } else {
        answer.result = box;
      }
      return answer;
    });
  }

  std::string posixRoot;
  std::filesystem::path folder;
};
