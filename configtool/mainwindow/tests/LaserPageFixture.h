#pragma once
// The tool started on the installed database (changed by the test's SQL
// first), for the tests of the Laser Modul page and its handlers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/AccessToken.h"

namespace yrel::setarn::testing {

class LaserPageFixture : public ::testing::Test {
 protected:
  // beforeLoad changes the installed database further, before the tool opens it.
  void Start(const std::string& sql = "", const std::function<void(CDaoDatabase&)>& beforeLoad = {}) {
    InstallTool();
    if (!sql.empty()) ExecuteOnSystemDatabase(sql);
    if (beforeLoad) {
      CDaoDatabase database;
      database.Open(SystemDatabaseFile().c_str());
      beforeLoad(database);
      database.Close();
    }
    Form1Options options;
    options.wait = [](long) {};
    form_ = std::make_unique<Form1>(options);
    form_->Load();
    ASSERT_TRUE(SystemDatabase()) << form_->Message() << " / " << form_->Text("LMsg").Text();
  }
  void TearDown() override {
    form_.reset();
    platform::SetTokenGroupsForTesting(std::nullopt);
  }
  Form1& f() { return *form_; }
  static std::string Field(const char* table, const std::string& id, const char* field) {
    return Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, field));
  }
  static std::string Status(const std::string& laser) { return Field("Available Lasers", laser, "Status"); }
  // The line boxes checked, as "351 405 ..." in wavelength order.
  std::string CheckedLines() {
    std::string lines;
    for (const char* w : {"351", "364", "405", "413", "458", "477", "488", "514", "543", "568", "633"})
      if (f().Check(std::string("CheckLine") + w).Checked()) lines += std::string(lines.empty() ? "" : " ") + w;
    return lines;
  }
  std::string EnabledLines() {
    std::string lines;
    for (const char* w : {"351", "364", "405", "413", "458", "477", "488", "514", "543", "568", "633"})
      if (f().Check(std::string("CheckLine") + w).Enabled()) lines += std::string(lines.empty() ? "" : " ") + w;
    return lines;
  }
  std::unique_ptr<Form1> form_;
};

// SQL that puts lasers of "Available Lasers" in use (" ").
inline std::string InUse(const std::string& quotedIds) {
  return "UPDATE [Available Lasers] SET [Status] = ' ' WHERE [ID Available] IN (" + quotedIds + ");";
}
constexpr const char* kKaltor = "UPDATE [Available Systems] SET [ID Scan Unit] = 'KQV 7 KALTOR';";

}  // namespace yrel::setarn::testing
