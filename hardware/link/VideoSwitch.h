#pragma once
// CVideoSwitch: the automation object of one video switch (IVideoSwitch),
// a CAN device whose track registers route the detector signals to the
// electronics unit's summing channels. Clients edit the requested image;
// WriteSwitchRegister hands a copy to the object's writer thread, which
// sends only the words that differ from what the hardware holds (a track
// that goes all off is cleared with one command) and latches them.
//
// Made by the video switch collection with one reference, read and started
// on the boot thread, closed (writer stopped) when the collection empties.
// Client calls on any thread; the register lock guards the hand-over, the
// current image and the flags.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hardware/core/DeviceRecord.h"
#include "hardware/link/CmdVideoSwitch.h"
#include "hardware/link/VideoSwitchImage.h"
#include "interfaces/hardware/IVideoSwitch.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

class CVideoSwitch : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<IVideoSwitch> {
 public:
  BEGIN_COM_MAP(CVideoSwitch)
  COM_INTERFACE_ENTRY(IVideoSwitch)
  COM_INTERFACE_ENTRY(IYrelObject)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  CVideoSwitch();
  ~CVideoSwitch();

  bool ReadFieldsData(const DeviceRecord& record, bool systemDummy);
  bool Init();
  void Close();
  const std::string& Name() const { return name_; }
  CCmdVideoSwitchCan* CommandObject() const { return command_.get(); }

  // IYrelObject
  STDMETHOD(strName)(BSTR* name) override;
  STDMETHOD(strStatus)(BSTR* status) override;
  STDMETHOD(lStatus)(LONG* status) override;
  STDMETHOD(strSummary)(BSTR* summary) override;
  STDMETHOD(IsSimulation)(VARIANT_BOOL* value) override;
  STDMETHOD(IsThisObjectDummy)(VARIANT_BOOL* value) override;
  // IVideoSwitch
  STDMETHOD(SetVideoChannel)(LONG track, LONG channel, LONG sum, BOOL on) override;
  STDMETHOD(WriteSwitchRegister)() override;
  STDMETHOD(ClearVideoChannels)(LONG track) override;
  STDMETHOD(SetAllZOVChannelsOn)() override;
  STDMETHOD(TrackRegisters)(LONG* count) override;
  STDMETHOD(GetTrackRegister)(LONG track, LONG* p1, LONG* p2, LONG* p3, LONG* p4, LONG* p5, LONG* p6, LONG* p7,
                              LONG* p8, LONG* p9) override;
  STDMETHOD(IsBusy)(VARIANT_BOOL* busy) override;
  STDMETHOD(ReadSwitchRegisterFromHW)() override;
  STDMETHOD(SetTrackRegister)(LONG track, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5, LONG p6, LONG p7, LONG p8,
                              LONG p9) override;

 private:
  void SetState(int id);
  void Report(const std::string& text) const;
  bool ValidTrack(LONG track) const { return track >= 0 && track < trackRegisters_ && track < VideoSwitchImage::kTracks; }
  void WriterLoop();
  bool WriteCycle();

  std::string name_, status_, control_, summary_;
  long statusCode_ = 0;
  bool simulated_ = false, dummy_ = false, notDummy_ = false;
  VideoSwitchImage current_, requested_, pending_, working_;
  long inputChannels_ = 0, outputChannels_ = 0, trackRegisters_ = 0;
  bool running_ = false, work_ = false, quit_ = false, writeRequested_ = false, idle_ = true;
  std::thread writer_;
  std::unique_ptr<CCmdVideoSwitchCan> command_;
  std::mutex lock_;  // the register lock
  std::condition_variable wake_;
};

}  // namespace yrel::hardware
