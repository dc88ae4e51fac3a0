/*
 * Drives a render-properties object both through its COM interface and through its C++ class, so
 * that one view can check what the other stored. The fixture gives every test a fresh object
 * inside an initialized apartment. Most tests put a value through the interface, then read it back
 * or look at the data behind it. Others swap that data and its lock with Attach, from one thread
 * or several. The copy tests use a second object as the source, and the dispatch test repeats puts
 * and gets by member number.
 */
#include "dataserver/render3d/com/RenderProperties.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/testing/FakeRenderProperties.h"
#include "dataserver/render3d/testing/ThreadActor.h"
#include "interfaces/render3d/RenderLibraryIds.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/atl/CComPtr.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Apartment.h"

namespace {

using yrel::testing::ThreadActor;

class RenderPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_OK is demanded, not just success: S_FALSE would mean that COM was already initialized on
    // this thread, for example by a test that left its apartment open.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ClearRecordedError();
    CComObject<CRenderProperties>* made = nullptr;
    ASSERT_EQ(CComObject<CRenderProperties>::CreateInstance(&made), S_OK);
    object = made;
    // CreateInstance hands back an object with a reference count of zero, so this AddRef takes the
    // fixture's own reference. Without it, the first AddRef and Release pair made by a call would
    // delete the object.
    object->AddRef();
    props = static_cast<IRenderProperties*>(object);
  }
  // The object goes before CoUninitialize, while its apartment still exists. Clearing the recorded
  // error keeps a failure provoked by one test from showing up in the next.
  void TearDown() override {
    props = nullptr;
    object->Release();
    ClearRecordedError();
    CoUninitialize();
  }
  // Holds the fixture's one counted reference. props is the same object seen through its interface
  // and is not counted separately, so it is valid only until the Release in TearDown.
  CRenderProperties* object = nullptr;
  IRenderProperties* props = nullptr;
};

TEST_F(RenderPropertiesTest, PutsApplyTheSettersRangeRules) {
  struct Case {
    const char* name;
    std::function<HRESULT()> put;
    std::function<double()> get;
    double expected;
  };
  // Turns a getter's member pointer into a closure that the table can store. The result starts at
  // -99, a value no case expects, so a getter that returned S_OK without writing would be noticed.
  auto longOf = [this](HRESULT (STDMETHODCALLTYPE IRenderProperties::*get)(LONG*)) {
    return [this, get] {
      LONG v = -99;
      EXPECT_EQ((props->*get)(&v), S_OK);
      return double(v);
    };
  };
  auto doubleOf = [this](HRESULT (STDMETHODCALLTYPE IRenderProperties::*get)(double*)) {
    return [this, get] {
      double v = -99;
      EXPECT_EQ((props->*get)(&v), S_OK);
      return v;
    };
  };
  auto channelOf = [this](HRESULT (STDMETHODCALLTYPE IRenderProperties::*get)(LONG, double*), LONG c) {
    return [this, get, c] {
      double v = -99;
      EXPECT_EQ((props->*get)(c, &v), S_OK);
      return v;
    };
  };
  using I = IRenderProperties;
  // The cases share one object and run in table order. "StepX fresh" has to stand before the put
  // of StepX, since it reads the default. Out-of-range values are not refused: the put returns
  // S_OK and stores a limit, as 1.5 becomes 1 for the ambient light and -4 becomes 1 for a step.
  // The offset has no such lower limit at zero, and -3 comes back as -3.
  const Case cases[] = {
      {"StepX fresh", [] { return S_OK; }, longOf(&I::get_StepX), 1},
      {"StepX 0", [&] { return props->put_StepX(0); }, longOf(&I::get_StepX), 1},
      {"StepY 5", [&] { return props->put_StepY(5); }, longOf(&I::get_StepY), 5},
      {"StepZ -4", [&] { return props->put_StepZ(-4); }, longOf(&I::get_StepZ), 1},
      {"ViewAngle -10", [&] { return props->put_ViewAngle(-10); }, doubleOf(&I::get_ViewAngle), 0},
      {"Zoom -1", [&] { return props->put_ProjectionZoom(-1); }, doubleOf(&I::get_ProjectionZoom), 0},
      {"Distance resets zoom",
       [&] { return props->put_ProjectionZoom(2) | props->put_ProjectionDistance(3); },
       doubleOf(&I::get_ProjectionZoom), 1},
      {"Ambient 1.5", [&] { return props->put_AmbientLightIntensity(2, 1.5); },
       channelOf(&I::get_AmbientLightIntensity, 2), 1},
      {"Shininess -1", [&] { return props->put_Shininess(0, -1); }, channelOf(&I::get_Shininess, 0), 0},
      {"Offset -3", [&] { return props->put_TransparencyOffset(0, -3); },
       channelOf(&I::get_TransparencyOffset, 0), -3},
      {"Unset channel", [] { return S_OK; }, channelOf(&I::get_UpperThreshold, 9), 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.put(), S_OK) << c.name;
    EXPECT_EQ(c.get(), c.expected) << c.name;
  }
}

TEST_F(RenderPropertiesTest, FlagsCrossAsVariantBoolAndCountTheLow16Bits) {
  // Starts as neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so both outcomes prove that the
  // getter wrote it.
  VARIANT_BOOL flag = 7;
  // 0x0100 has an empty low byte, so it counts as true only if the put tests the whole 16-bit
  // value and does not narrow it to 8 bits first.
  ASSERT_EQ(props->put_DrawFrame(static_cast<VARIANT_BOOL>(0x0100)), S_OK);
  ASSERT_EQ(props->get_DrawFrame(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  // Three forms of one flag: 0x0100 goes in, 1 is stored, and VARIANT_TRUE (-1) comes out.
  EXPECT_EQ(object->GetData()->GetDrawFrame(), 1) << "stored as 1";
  ASSERT_EQ(props->put_DrawFrame(static_cast<VARIANT_BOOL>(0x10000)), S_OK);  // the low 16 bits are 0
  ASSERT_EQ(props->get_DrawFrame(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  ASSERT_EQ(props->put_ChannelEnabled(3, VARIANT_FALSE), S_OK);
  ASSERT_EQ(props->get_ChannelEnabled(3, &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  // Channel 2 was never written. Storing false for channel 3 must leave the lower channels at
  // their default of true.
  ASSERT_EQ(props->get_ChannelEnabled(2, &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE) << "the list's default";
}

TEST_F(RenderPropertiesTest, ArgumentsAreCheckedAndTheFailureRecorded) {
  COLORREF colour = 0;
  EXPECT_EQ(props->get_ChannelColor(-1, &colour), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
  ClearRecordedError();
  // A channel beyond those stored is no error for a read: it yields the default, white. Only a
  // negative channel is refused.
  EXPECT_EQ(props->get_ChannelColor(7, &colour), S_OK);
  EXPECT_EQ(colour, 0xFFFFFFu);
  EXPECT_EQ(props->put_Shininess(-2, 1.0), E_INVALIDARG);
  EXPECT_EQ(props->get_StepX(nullptr), E_INVALIDARG);
  EXPECT_EQ(props->get_Shininess(0, nullptr), E_INVALIDARG);
  double x = 0, y = 0;
  // One null among the three results is enough for a refusal, even though the other two pointers
  // are valid.
  EXPECT_EQ(props->GetRotationAngles(&x, &y, nullptr), E_INVALIDARG);
  EXPECT_EQ(props->get_ChannelCount(nullptr), E_INVALIDARG);
  LONG count = -1;
  EXPECT_EQ(props->get_ChannelCount(&count), S_OK);
  // Still 0 after the read of channel 7 and the refused put: neither of them creates a channel.
  EXPECT_EQ(count, 0);
  ASSERT_EQ(props->put_Shininess(2, 1.0), S_OK);
  EXPECT_EQ(props->get_ChannelCount(&count), S_OK);
  // The count is the highest stored channel plus one, so a put to channel 2 alone makes 3.
  EXPECT_EQ(count, 3);
}

TEST_F(RenderPropertiesTest, AttachedTheInterfaceServesTheOwnersDataAndDetachedNothing) {
  CRenderPropertyData owners;
  CSharedLock ownersLock;
  owners.SetStepX(6);
  // From here on the interface works on the caller's data under the caller's lock. The object
  // keeps pointers, not copies, which is why the put of mode 4 shows up in owners directly.
  object->Attach(&owners, &ownersLock);
  LONG step = 0;
  ASSERT_EQ(props->get_StepX(&step), S_OK);
  EXPECT_EQ(step, 6);
  ASSERT_EQ(props->put_RenderMode(4), S_OK);
  EXPECT_EQ(owners.GetRenderMode(), 4);

  // Null data with a lock means attached to nothing, unlike two nulls, which bring back the
  // object's own data.
  object->Attach(nullptr, &ownersLock);
  double value = 0;
  VARIANT_BOOL flag = 0;
  double x, y, z;
  // The arguments are valid ones, so that E_UNEXPECTED can come only from the absent data and not
  // from an argument check.
  const std::vector<std::pair<const char*, std::function<HRESULT()>>> calls = {
      {"get_StepX", [&] { return props->get_StepX(&step); }},
      {"put_StepX", [&] { return props->put_StepX(2); }},
      {"get_DrawAxes", [&] { return props->get_DrawAxes(&flag); }},
      {"get_Shininess", [&] { return props->get_Shininess(0, &value); }},
      {"put_Shininess", [&] { return props->put_Shininess(0, 1); }},
      {"ResetTransformation", [&] { return props->ResetTransformation(); }},
      {"Rotate", [&] { return props->Rotate(10, 0, 0, 1); }},
      {"GetRotationAngles", [&] { return props->GetRotationAngles(&x, &y, &z); }},
      {"SetRotationAngles", [&] { return props->SetRotationAngles(1, 2, 3); }},
      {"CopyFrom", [&] { return props->CopyFrom(props); }},
  };
  for (const auto& [name, call] : calls) {
    // Cleared before every call, or the error recorded by the previous call would satisfy the
    // check.
    ClearRecordedError();
    EXPECT_EQ(call(), E_UNEXPECTED) << name;
    EXPECT_EQ(GetRecordedError(), E_UNEXPECTED) << name;
  }
  LONG count = -1;
  // The exception among the members tried here: without data, the channel count succeeds and
  // reports 0.
  EXPECT_EQ(props->get_ChannelCount(&count), S_OK);
  EXPECT_EQ(count, 0);

  object->Attach(nullptr, nullptr);
  ASSERT_EQ(props->get_RenderMode(&step), S_OK);
  // The mode of 4 went to the attached data, so the object's own mode is still its initial 0.
  EXPECT_EQ(step, 0) << "its own settings again";
  EXPECT_EQ(owners.GetRenderMode(), 4);
}

TEST_F(RenderPropertiesTest, AttachWaitsForTheHoldersOfTheLockInUse) {
  yrel::platform::ManualClock clock;
  ThreadActor reader, attacher;
  // The shared hold is taken and later given up on the reader's thread, leaving this thread free
  // to watch the attach block.
  reader.Run([&] { object->GetLock()->LockShared(); });
  CRenderPropertyData owners;
  CSharedLock ownersLock;
  std::future<void> attached = attacher.Start([&] { object->Attach(&owners, &ownersLock); });
  ASSERT_TRUE(clock.WaitForTimedWaiters(1)) << "the attach waits for the reader";
  // The pointer must not change before the lock is won, or a reader could see the data exchanged
  // in the middle of its hold.
  EXPECT_NE(object->GetData(), &owners);
  reader.Run([&] { object->GetLock()->UnlockShared(); });
  // The hold is given up first and the time moved afterwards, so the waiting attach finds the lock
  // free when its timed wait ends.
  clock.Advance(100);
  // Joining the attach first makes the two pointer reads below follow its writes.
  attached.get();
  EXPECT_EQ(object->GetData(), &owners);
  EXPECT_EQ(object->GetLock(), &ownersLock);
}

TEST_F(RenderPropertiesTest, ACallThatWaitedForAReplacedLockTakesTheNewOne) {
  yrel::platform::ManualClock clock;
  ThreadActor owner, writer;
  // Kept in a variable because GetLock returns ownersLock once the attach is done, while the
  // unlock and the final check need the old lock.
  CSharedLock* own = object->GetLock();
  owner.Run([&] { own->LockExclusive(); });
  std::future<HRESULT> put = writer.Start([&] { return props->put_StepZ(9); });
  ASSERT_TRUE(clock.WaitForTimedWaiters(1)) << "the put waits for the holder";
  CRenderPropertyData owners;
  CSharedLock ownersLock;
  // The exchange happens entirely under the exclusive hold. The put is still queued on the old
  // lock when data and lock are replaced, so on waking it has to notice the change and go on to
  // the new lock. If it kept the old one, 9 would be written to data that is no longer in use.
  owner.Run([&] {
    object->Attach(&owners, &ownersLock);  // re-enters its own exclusive hold
    own->UnlockExclusive();
  });
  clock.Advance(100);
  EXPECT_EQ(put.get(), S_OK);
  EXPECT_EQ(owners.GetStepZ(), 9) << "stored into the data now in use";
  object->Attach(nullptr, nullptr);
  LONG step = 0;
  ASSERT_EQ(props->get_StepZ(&step), S_OK);
  EXPECT_EQ(step, 1) << "its own data untouched";
  // An owner of 0 means that no thread holds the lock exclusively: the put gave back the old lock
  // as well as the new one.
  EXPECT_EQ(own->GetOwner(), 0u);
  EXPECT_EQ(ownersLock.GetOwner(), 0u);
}

class CopyFromTest : public RenderPropertiesTest {
 protected:
  // Makes the source by class id and returns it with its own reference. The check is an EXPECT
  // because the ASSERT macros return without a value and so cannot be used in a function that
  // returns one; callers test the pointer instead.
  CComPtr<IRenderProperties> MakeSource() {
    CComPtr<IRenderProperties> source;
    EXPECT_EQ(CreateLibraryObject(CLSID_RenderProperties, IID_IRenderProperties, reinterpret_cast<void**>(&source)),
              S_OK);
    return source;
  }
};

TEST_F(CopyFromTest, CopiesEverySettingButTheTranslation) {
  CComPtr<IRenderProperties> source = MakeSource();
  ASSERT_TRUE(source);
  source->put_RenderMode(6);
  source->put_DrawScale(VARIANT_TRUE);
  source->put_StepY(3);
  source->put_BackgroundColor(0x203040);
  source->put_ChannelColor(1, 0x0000FF);
  source->put_LowerThreshold(1, 0.4);
  // The distance goes before the zoom because storing a distance sets the zoom back to 1.
  source->put_ProjectionDistance(3);
  source->put_ProjectionZoom(2);
  source->put_RendererType(2);
  source->SetRotationAngles(20, 30, 40);
  source->put_AutoRotate(VARIANT_TRUE);
  // A translation of the source: not copied.
  CRenderProperties* sourceObject = static_cast<CRenderProperties*>(static_cast<IRenderProperties*>(source));
  // The pan is made on the data behind the interface. The downcast above is unchecked and holds
  // only because MakeSource creates the library's own class.
  sourceObject->GetData()->Pan(0.5, 0, 0);
  // The source has stored values for channels 0 and 1 only, so the copy has nothing for channel 4
  // and must not cut the target's list down to the source's length.
  props->put_Shininess(4, 0.25);  // beyond the source's channels: kept
  object->GetData()->SetRotationCenter(0.1, 0.2, 0.3);

  ASSERT_EQ(props->CopyFrom(source), S_OK);
  const CRenderPropertyData& d = *object->GetData();
  EXPECT_EQ(d.GetRenderMode(), 6);
  EXPECT_EQ(d.GetDrawScale(), 1);
  EXPECT_EQ(d.GetStepY(), 3);
  EXPECT_EQ(d.GetBackgroundColor(), 0x203040u);
  EXPECT_EQ(d.GetChannelColor(1), 0x0000FFu);
  EXPECT_DOUBLE_EQ(d.GetLowerThreshold(1), 0.4);
  EXPECT_DOUBLE_EQ(d.GetProjectionDistance(), 3);
  // Reads 2 only if the copy also stores the distance first; in the other order the zoom would end
  // as 1.
  EXPECT_DOUBLE_EQ(d.GetProjectionZoom(), 2) << "the zoom after the distance";
  EXPECT_EQ(d.GetRendererType(), 2);
  EXPECT_EQ(d.GetAutoRotate(), 1);
  EXPECT_DOUBLE_EQ(d.GetShininess(4), 0.25);
  double x, y, z;
  d.GetRotationAngles(x, y, z);
  EXPECT_NEAR(x, 20, 1e-9);
  EXPECT_NEAR(y, 30, 1e-9);
  EXPECT_NEAR(z, 40, 1e-9);
  // The target's centre of rotation must still map to the origin. Had the source's pan of 0.5 come
  // along, x would be off by far more than the tolerance.
  CVector3d centre{0.1, 0.2, 0.3};
  d.Transformation().TransformPoint(centre, centre);
  EXPECT_NEAR(centre.x, 0, 1e-12) << "its own centre of rotation stays";
  EXPECT_NEAR(centre.y, 0, 1e-12);
  EXPECT_NEAR(centre.z, 0, 1e-12);
}

TEST_F(CopyFromTest, ANullOrForeignSourceIsRefusedAndChangesNothing) {
  props->put_StepX(4);
  EXPECT_EQ(props->CopyFrom(nullptr), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
  CComPtr<IUnknown> foreign;
  // A real COM object of another class: being non-null is not enough, the source must also offer
  // render properties.
  ASSERT_EQ(CreateLibraryObject(CLSID_Initialize, IID_IUnknown, reinterpret_cast<void**>(&foreign)), S_OK);
  EXPECT_EQ(props->CopyFrom(foreign), E_INVALIDARG);
  LONG step = 0;
  props->get_StepX(&step);
  EXPECT_EQ(step, 4);
}

TEST_F(CopyFromTest, AFailingReadStopsTheCopyAndKeepsWhatWasStored) {
  auto* fake = new yrel::testing::FakeRenderProperties;
  // The copy stores setting by setting and does not roll back. The mode is read before the view
  // angle, so 5 is already stored when the angle's getter fails; the target then keeps its default
  // angle of 45 instead of taking the fake's 12.
  fake->globals.renderMode = 5;
  fake->globals.viewAngle = 12;
  fake->failGet = "ViewAngle";
  ClearRecordedError();
  EXPECT_EQ(props->CopyFrom(fake), E_FAIL);
  EXPECT_EQ(GetRecordedError(), E_FAIL);
  EXPECT_EQ(object->GetData()->GetRenderMode(), 5) << "stored before the failure";
  EXPECT_DOUBLE_EQ(object->GetData()->GetViewAngle(), 45) << "not reached";
  // Gives back the reference that came with new. CopyFrom must not have kept or released one of
  // its own.
  fake->Release();
}

TEST_F(RenderPropertiesTest, IDispatchCallsTheMembersByDispid) {
  CComDispatchDriver driver(static_cast<IDispatch*>(props));
  DISPID id = 0;
  ASSERT_EQ(driver.GetIDOfName(u"StepZ", &id), S_OK);
  // The member numbers are part of the contract with late-bound callers, which may have stored
  // them. Renumbering the interface breaks such callers, and this test with them.
  EXPECT_EQ(id, 8);
  CComVariant three(LONG(3));
  ASSERT_EQ(driver.PutProperty(8, &three), S_OK);
  CComVariant got;
  ASSERT_EQ(driver.GetProperty(8, &got), S_OK);
  EXPECT_EQ(got.vt, VT_I4);
  EXPECT_EQ(got.lVal, 3);

  CComVariant truth(true);
  ASSERT_EQ(driver.PutProperty(2, &truth), S_OK);  // DrawFrame
  CComVariant frame;
  ASSERT_EQ(driver.GetProperty(2, &frame), S_OK);
  EXPECT_EQ(frame.vt, VT_BOOL);
  EXPECT_EQ(frame.boolVal, VARIANT_TRUE);

  // A per-channel property: the channel, then the value.
  const CComVariant channelPut[] = {CComVariant(LONG(2)), CComVariant(0.75)};
  // Here the value follows the channel as the last argument; the matching get below passes the
  // channel alone.
  ASSERT_EQ(yrel::com::DispatchInvoke(driver, 30, DISPATCH_PROPERTYPUT, channelPut, 2, nullptr), S_OK);
  double upper = 0;
  ASSERT_EQ(props->get_UpperThreshold(2, &upper), S_OK);
  EXPECT_DOUBLE_EQ(upper, 0.75);
  const CComVariant channel(LONG(2));
  CComVariant read;
  ASSERT_EQ(yrel::com::DispatchInvoke(driver, 30, DISPATCH_PROPERTYGET, &channel, 1, &read), S_OK);
  EXPECT_EQ(read.vt, VT_R8);
  EXPECT_DOUBLE_EQ(read.dblVal, 0.75);

  ASSERT_EQ(driver.InvokeN(u"Rotate", {CComVariant(90.0), CComVariant(0.0), CComVariant(0.0), CComVariant(1.0)}),
            S_OK);
  double x, y, z;
  props->GetRotationAngles(&x, &y, &z);
  // Ninety degrees about the axis (0, 0, 1) comes back as a z angle of 90, which shows that the
  // four arguments arrived in their declared order.
  EXPECT_NEAR(z, 90, 1e-9);
  CComVariant count;
  ASSERT_EQ(driver.GetPropertyByName(u"ChannelCount", &count), S_OK);
  // The put of channel 2 above made three channels.
  EXPECT_EQ(count.lVal, 3);

  CComPtr<IRenderProperties> other;
  ASSERT_EQ(CreateLibraryObject(CLSID_RenderProperties, IID_IRenderProperties, reinterpret_cast<void**>(&other)),
            S_OK);
  other->put_RenderMode(8);
  // The source travels as a plain IUnknown, so CopyFrom itself has to find the properties
  // interface on it.
  ASSERT_EQ(driver.InvokeN(u"CopyFrom", {CComVariant(static_cast<IUnknown*>(other.p))}), S_OK);
  LONG mode = 0;
  props->get_RenderMode(&mode);
  EXPECT_EQ(mode, 8);
  UINT infos = 0;
  EXPECT_EQ(props->GetTypeInfoCount(&infos), S_OK);
  EXPECT_EQ(infos, 1u);
}

TEST_F(RenderPropertiesTest, AnObjectMadeByClassIdAnswersItsInterfacesOnOneIdentity) {
  CComPtr<IUnknown> unknown;
  ASSERT_EQ(CreateLibraryObject(CLSID_RenderProperties, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  CComPtr<IRenderProperties> typed;
  CComPtr<IDispatch> dispatch;
  ASSERT_EQ(unknown->QueryInterface(IID_PPV_ARGS(&typed)), S_OK);
  ASSERT_EQ(unknown->QueryInterface(IID_PPV_ARGS(&dispatch)), S_OK);
  // COM asks only that IUnknown be the same pointer from every interface. This is stricter: all
  // three interfaces must share one address.
  EXPECT_EQ(static_cast<void*>(typed.p), static_cast<void*>(unknown.p));
  EXPECT_EQ(static_cast<void*>(dispatch.p), static_cast<void*>(unknown.p));
}

}  // namespace
