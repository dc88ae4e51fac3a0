/*
 * Edits a configuration through the main window, stores it, and then starts the hardware server on
 * the stored database to show that the server accepts it. Each test has two phases that must not
 * overlap: the form lives in an inner block and is unloaded there, and BootStoredDatabase runs
 * after it. A callback can question the server's objects while it is booted, reaching them through
 * IDispatch and IHardware. The parameterised part uses this to compare the laser line channels
 * shown and stored by the tool with those the server built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/AccessToken.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/win/MessageBox.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// Boots the hardware server from the stored system database; check runs while it is booted.
void BootStoredDatabase(const std::function<void(IKetra&)>& check = {}) {
  yrel::platform::SetTokenGroupsForTesting(std::nullopt);
  // ASSERT macros return from the enclosing function, so this one has to return void. A failure
  // here ends the boot but not the calling test, which is still marked as failed.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
  {
    // The inner block releases the server object before the libraries are freed and COM is closed.
    // A release after CoUninitialize would call into a server that may already be unloaded.
    CComPtr<IKetra> document;
    ASSERT_EQ(document.CoCreateInstance(u"Ketra.Document"), S_OK);
    // The board is one instance for the whole process, so it is reset to keep the state of an
    // earlier boot out of this one.
    yrel::instrument::SimulatedBoard::Instance().Reset();
    // Starts as false so that the check below passes only if the server itself reports success;
    // S_OK alone says just that the call went through.
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAll(1, &booted), S_OK);
    EXPECT_EQ(booted, VARIANT_TRUE);
    if (check) check(*document);
    VARIANT_BOOL ok;
    // The counterpart of the boot with 1. It runs while the document is still held, and its result
    // is not examined.
    document->bBootAll(0, &ok);
  }
  CoFreeUnusedLibraries();
  CoUninitialize();
}

// MakeOldRelease comes after the installation and before Load, so that the form meets the old
// database and upgrades it. The store then has to yield a database the server can boot.
TEST(HardwareBoot, TheHardwareServerBootsFromAStoredOldReleaseDatabase) {
  tool::InstallTool();
  tool::MakeOldRelease();
  {
    Form1Options options;
    // An empty wait function replaces the real one, so the form's pauses take no time in the test.
    options.wait = [](long) {};
    Form1 form(options);
    form.Load();
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    form.Check("CheckNDD").Press();
    // Supplies a Yes for a message box raised from here on, so the store needs no user. The script
    // has to stay alive until the button's handler has returned.
    tool::DialogScript script({}, {IDYES});
    form.Button("CmdStore").Press();
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    form.Unload();
  }
  BootStoredDatabase([](IKetra& document) {
    // The flip fields the upgrade added reach the server through the copied query.
    CComVariant objects;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(document.Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &none, &objects, nullptr, nullptr), S_OK);
    // CComQIPtr asks the object for IHardware and is null when the interface is not supported,
    // which the next line catches before the pointer is used.
    CComQIPtr<IHardware> hardware(objects.pdispVal);
    ASSERT_TRUE(hardware);
    BOOL exchange = 7, mirrorX = 7, mirrorY = 7;
    // The return code is what counts here; the three flags it fills in are left open.
    EXPECT_EQ(hardware->GetImageAxisState(&exchange, &mirrorX, &mirrorY), S_OK);
  });
}

// Chooses a list entry as the user does.
void Choose(Form1& form, const char* combo, const std::string& entry) {
  // Entries are found by their text, so the tests do not depend on list positions. If the entry is
  // missing, the selection stays as it was and the comparison after the loop fails, naming the
  // combo box.
  forms::ComboBox& list = form.Combo(combo);
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.List(i) == entry) list.SetListIndex(i);
  ASSERT_EQ(list.Text(), entry) << combo;
}

// Edits from several pages are collected in one form and stored once, so the server has to cope
// with the combination and not just with single changes.
TEST(HardwareBoot, TheHardwareServerBootsAfterTheLaserScanHeadAndMicroscopePagesWereEdited) {
  tool::InstallTool();
  {
    Form1Options options;
    options.wait = [](long) {};
    Form1 form(options);
    form.Load();
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    tool::DialogScript script({}, {IDYES});
    form.Check("CheckArgon2").Press();
    form.Check("CheckHeNeRed").Press();
    form.Check("CheckKr413").Press();
    form.Combo("ComboAOTFChannels").SetText("6");
    form.Check("CheckPmt3").Press();
    form.Check("CheckColliUV").Press();
    // Checked before the store, to show that the press alone already put the laser into the
    // working database.
    EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Lasers", "ID Available", "Krypton 413", "Status")), " ");
    // The Microscope page and the camera.
    Choose(form, "ComboReflectors", "Ulvi 8 Reflector");
    Choose(form, "ComboCondensor", "Ulvi Condensor 7");
    Choose(form, "ComboObjRevolvers", "Motorized 7x");
    Choose(form, "ComboTransmLamp", "Halogen");
    Choose(form, "ComboOptovar", "1x/KQV/1.6x");
    Choose(form, "ComboCamera", "Falvi 1.4");
    form.Button("CmdStore").Press();
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    // The stored database shows the same page again.
    EXPECT_TRUE(form.Check("CheckArgon2").Checked());
    EXPECT_TRUE(form.Check("CheckKr413").Checked());
    EXPECT_TRUE(form.Check("CheckPmt3").Checked());
    // No press above touches this box: the line is on because its laser, Krypton 413, was switched
    // on.
    EXPECT_TRUE(form.Check("CheckLine413").Checked());
    EXPECT_EQ(form.Combo("ComboReflectors").Text(), "Ulvi 8 Reflector");
    EXPECT_EQ(form.Combo("ComboCondensor").Text(), "Ulvi Condensor 7");
    EXPECT_EQ(form.Combo("ComboObjRevolvers").Text(), "Motorized 7x");
    EXPECT_EQ(form.Combo("ComboTransmLamp").Text(), "Halogen");
    EXPECT_EQ(form.Combo("ComboOptovar").Text(), "1x/KQV/1.6x");
    EXPECT_EQ(form.Combo("ComboCamera").Text(), "Falvi 1.4");
    form.Unload();
  }
  BootStoredDatabase();
}

TEST(HardwareBoot, TheHardwareServerBootsAfterTheNddFcsAndSpectralOptionsWereEdited) {
  tool::InstallTool();
  {
    Form1Options options;
    options.wait = [](long) {};
    Form1 form(options);
    form.Load();
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    tool::DialogScript script({}, {IDYES});
    form.Check("CheckNDD").Press();
    form.Tabs().SetTab(5);
    form.Option("OptNDD").Press();
    // The instrument's transmitted-light detector is the first NDD already.
    const bool first = form.Check("CheckNDD1").Checked();
    form.Check("CheckNDD1").Press();
    form.Check("CheckNDD2").Press();
    form.Tabs().SetTab(4);
    // The FCS unit's shutter wheels and dampening are in use: switched off.
    const bool shutters = form.Check("CheckShutters").Checked(), fading = form.Check("CheckFading").Checked();
    form.Check("CheckShutters").Press();
    form.Check("CheckFading").Press();
    form.Check("CheckBRIX").Press();
    ASSERT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Point Detectors", "ID Available", "NDD_Pmt6", "Status")),
              " ");
    form.Button("CmdStore").Press();
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    // The stored database shows the same pages again.
    EXPECT_EQ(form.Check("CheckNDD1").Checked(), !first);
    EXPECT_TRUE(form.Check("CheckNDD2").Checked());
    EXPECT_EQ(form.Check("CheckShutters").Checked(), !shutters);
    EXPECT_EQ(form.Check("CheckFading").Checked(), !fading);
    EXPECT_TRUE(form.Check("CheckBRIX").Checked());
    form.Unload();
  }
  BootStoredDatabase();
}

}  // namespace

namespace lines {

// A member of the laser lines with one whole-number argument.
LONG Ask(IDispatch& laserLines, DISPID member, LONG argument) {
  // A failed call or conversion gives -99. That matches none of the channels expected here, which
  // run from 0 to 4, so a failure cannot pass for a channel.
  CComVariant value(argument), result;
  DISPPARAMS args{&value, nullptr, 1, 0};
  if (laserLines.Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &args, &result, nullptr, nullptr) != S_OK) return -99;
  // The server may answer with another variant type, so the result is converted to a long. A
  // Boolean true becomes -1 that way, which is why callers compare with 0 and not with 1.
  return result.ChangeType(VT_I4) == S_OK ? result.lVal : -99;
}

// Member ids for Ask. They are passed to Invoke as plain numbers, so the compiler cannot notice if
// they stop matching the server's interface.
constexpr DISPID kExists = 3, kAttenuatorType = 8, kChannelOfWavelength = 45;

// Lines switched on in the tool, stored, and booted: each on the channel
// the tool gave it, as an AOTF channel the hardware server built; a line
// the tool switched off is gone.
struct LinesCase {
  const char* name;
  // Each entry is one press, and a press toggles. A box named twice therefore ends as it began,
  // though the lines in between may have changed channels.
  std::vector<const char*> boxes;  // line boxes pressed in order
  // Serves both halves of the test: 0 means an unchecked box in the tool and a missing line in the
  // server, any other number a checked box and that very channel.
  std::map<LONG, LONG> channels;   // nm: the channel expected, 0 none
};

class LinesBoot : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesBoot, EveryLineTheToolSwitchesOnBootsOnItsChannel) {
  tool::InstallTool();
  {
    Form1Options options;
    options.wait = [](long) {};
    Form1 form(options);
    form.Load();
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    tool::DialogScript script({}, {IDYES});
    for (const char* box : GetParam().boxes) form.Check(box).Press();
    // The boxes are compared before the store, so a wrong line in the tool is told apart from one
    // lost on the way to the server.
    for (const auto& [nm, channel] : GetParam().channels)
      EXPECT_EQ(form.Check("CheckLine" + std::to_string(nm)).Checked(), channel != 0) << nm;
    form.Button("CmdStore").Press();
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    form.Unload();
  }
  // The lambda captures nothing: GetParam is a static member of the parameterised test class and
  // can be called from inside it.
  BootStoredDatabase([](IKetra& document) {
    CComVariant objects;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(document.Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &none, &objects, nullptr, nullptr), S_OK);
    CComQIPtr<IHardware> hardware(objects.pdispVal);
    ASSERT_TRUE(hardware);
    CComPtr<IDispatch> laserLines;
    ASSERT_EQ(hardware->get_pLaserLines(&laserLines), S_OK);
    ASSERT_TRUE(laserLines);
    for (const auto& [nm, channel] : GetParam().channels) {
      EXPECT_EQ(Ask(*laserLines, kExists, nm) != 0, channel != 0) << nm << " nm";
      EXPECT_EQ(Ask(*laserLines, kChannelOfWavelength, nm), channel) << nm << " nm";
      // The attenuator type is asked for existing lines alone, since a line that is switched off
      // has no channel to describe. An AOTF channel answers 0.
      if (channel != 0) EXPECT_EQ(Ask(*laserLines, kAttenuatorType, nm), 0) << nm << " nm is an AOTF channel";
    }
  });
}

// In "OffAndOnAgain" 405 nm goes off, 458 nm comes on and takes channel 4, not the 1 just given
// up, and 405 nm then finds its channel 1 free. The case names become part of the test names, so
// GoogleTest needs them unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinesBoot,
    ::testing::Values(
        LinesCase{"Delivered", {}, {{405, 1}, {458, 0}, {488, 2}, {514, 0}, {543, 3}}},
        LinesCase{"FirstLineOff", {"CheckLine405"}, {{405, 0}, {488, 2}, {543, 3}}},
        LinesCase{"LastLineOff", {"CheckLine543"}, {{405, 1}, {488, 2}, {543, 0}}},
        // The driver's four channels of the visible lines: 458 nm takes the
        // free one; 405 nm switched on again gets its own channel back.
        LinesCase{"FourthChannel", {"CheckLine458"}, {{405, 1}, {458, 4}, {488, 2}, {543, 3}}},
        LinesCase{"OffAndOnAgain", {"CheckLine405", "CheckLine458", "CheckLine405"},
                  {{405, 1}, {458, 4}, {488, 2}, {543, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace lines
