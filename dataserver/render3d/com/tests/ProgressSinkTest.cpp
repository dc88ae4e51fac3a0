/*
 * Checks the helper through which a rendering job reports to an optional callback. The job makes
 * the same calls whether there is no callback, one without IRenderProgress, or a real progress
 * record, so the tests run through these three cases and then swap the callback while the sink
 * lives.
 */
#include "dataserver/render3d/core/ProgressSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "dataserver/render3d/com/RenderProgress.h"
#include "platform/atl/CComPtr.h"

namespace {

// A callback without IRenderProgress that counts how often it is asked.
class Plain final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IRenderProgress) ++asked;
    if (iid == IID_IUnknown) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives on the test's stack, so the count is just a number to inspect and reaching 0
  // deletes nothing.
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  std::atomic<ULONG> refs{1};
  int asked = 0;
};

// Without a callback the setters report success, the fraction is 0 and the two questions answer
// false, so a job needs no check of its own.
TEST(ProgressSink, AJobWithoutACallbackRunsAndEveryCallDoesNothing) {
  CProgressSink sink;
  EXPECT_FALSE(sink.EnsureProgress());
  EXPECT_EQ(sink.SetTotal(10), S_OK);
  EXPECT_EQ(sink.SetPosition(3), S_OK);
  EXPECT_EQ(sink.Advance(1), S_OK);
  EXPECT_EQ(sink.SetFinished(true), S_OK);
  EXPECT_EQ(sink.SetAbort(true), S_OK);
  EXPECT_EQ(sink.SetTimeCounter(2), S_OK);
  sink.SetFrameCounter(1);
  EXPECT_TRUE(sink.SetText("Rendering"));
  EXPECT_DOUBLE_EQ(sink.GetFraction(), 0.0);
  EXPECT_FALSE(sink.IsAbortRequested());
  EXPECT_FALSE(sink.IsFinished());
}

TEST(ProgressSink, ACallbackWithoutTheInterfaceIsAskedOncePerCall) {
  Plain plain;
  {
    CProgressSink sink(&plain);
    EXPECT_EQ(plain.refs, 2u);
    EXPECT_EQ(sink.SetTotal(10), S_OK);
    EXPECT_FALSE(sink.IsAbortRequested());
    EXPECT_DOUBLE_EQ(sink.GetFraction(), 0.0);
    EXPECT_TRUE(sink.SetText(nullptr));
    // Four calls were made since construction, SetTotal, IsAbortRequested, GetFraction and
    // SetText, and each asked once. The refusal is not remembered between calls.
    EXPECT_EQ(plain.asked, 4);
  }
  EXPECT_EQ(plain.refs, 1u) << "the sink lets it go";
}

TEST(ProgressSink, CallsReachTheProgressRecord) {
  CComPtr<IRenderProgress> progress;
  ASSERT_EQ(CLibraryObject<CRenderProgress>::CreateInstance(nullptr, IID_IRenderProgress,
                                                            reinterpret_cast<void**>(&progress)),
            S_OK);
  CProgressSink sink(progress);
  ASSERT_EQ(sink.SetTotal(10), S_OK);
  ASSERT_EQ(sink.SetPosition(4), S_OK);
  EXPECT_DOUBLE_EQ(sink.GetFraction(), 0.4);
  // From 4, advancing by 10 would reach 14; the record stops at its total of 10, so the fraction
  // is 10 / 10.
  ASSERT_EQ(sink.Advance(10), S_OK);
  EXPECT_DOUBLE_EQ(sink.GetFraction(), 1.0);
  sink.SetFrameCounter(6);
  ASSERT_EQ(sink.SetTimeCounter(9), S_OK);
  // The sink keeps the frame number in Counter2 and the time number in Counter3 of the record.
  LONG frame = 0, time = 0;
  progress->get_Counter2(&frame);
  progress->get_Counter3(&time);
  EXPECT_EQ(frame, 6);
  EXPECT_EQ(time, 9);
  EXPECT_FALSE(sink.IsAbortRequested());
  progress->put_Abort(VARIANT_TRUE);  // the host asks the job to stop
  EXPECT_TRUE(sink.IsAbortRequested());
  ASSERT_EQ(sink.SetFinished(true), S_OK);
  EXPECT_TRUE(sink.IsFinished());
  ASSERT_TRUE(sink.SetText("Triangulating"));
  BSTR text = nullptr;
  progress->get_Text(&text);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "Triangulating");
  SysFreeString(text);
  ASSERT_TRUE(sink.SetText(nullptr));
  progress->get_Text(&text);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "") << "null sends the empty text";
  SysFreeString(text);

  Plain plain;
  // Attaching takes a reference to the new callback and replaces the old one.
  sink.Attach(&plain);
  EXPECT_EQ(plain.refs, 2u);
  EXPECT_FALSE(sink.IsAbortRequested()) << "the new callback has no progress";
  // The plain object is declared after the sink and so is destroyed first. Detaching it here keeps
  // the sink's destructor from releasing an object that is gone.
  sink.Attach(nullptr);
  EXPECT_EQ(plain.refs, 1u);
  EXPECT_EQ(sink.GetCallback(), nullptr);
}

}  // namespace
