#pragma once
// CDialogBarSelectDialogBar ("Select"): the tool group switches the image
// window's channels, zoom, slice and overlay bars on and off and opens the
// display dialogs; the file group holds the recording's file commands.
// Every click is posted to the image window's frame; the views set the
// buttons' state through the operations below.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

// Command ids of the selection bar.
enum : int {
  kCmdShowChannelsBar = 2197,
  kCmdShowZoomBar = 2208,
  kCmdShowSliceBar = 2206,
  kCmdShowOverlayBar = 2200,
  kCmdContrastDialog = 2198,
  kCmdPaletteDialog = 2201,
  kCmdAnimationDialog = 2196,
  kCmdReuseParameters = 2203,
  kCmdCropScanArea = 2199,
  kCmdCopyToClipboard = 2207,
  kCmdSaveToDatabase = 2204,
  kCmdSaveAsToDatabase = 2205,
};

class CDialogBarSelectDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CDialogBarSelectDialogBar)
 public:
  CDialogBarSelectDialogBar() = default;
  ~CDialogBarSelectDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL IsChannelsDown() const { return m_tools.IsButtonDown(kCmdShowChannelsBar); }
  BOOL IsZoomDown() const { return m_tools.IsButtonDown(kCmdShowZoomBar); }
  BOOL IsSliceDown() const { return m_tools.IsButtonDown(kCmdShowSliceBar); }
  BOOL IsOverlayDown() const { return m_tools.IsButtonDown(kCmdShowOverlayBar); }
  BOOL IsCropDown() const { return m_files.IsButtonDown(kCmdCropScanArea); }
  BOOL SetChannelsDown(BOOL down) { return m_tools.PressButton(kCmdShowChannelsBar, down); }
  BOOL SetZoomDown(BOOL down) { return m_tools.PressButton(kCmdShowZoomBar, down); }
  BOOL SetSliceDown(BOOL down) { return m_tools.PressButton(kCmdShowSliceBar, down); }
  BOOL SetOverlayDown(BOOL down) { return m_tools.PressButton(kCmdShowOverlayBar, down); }
  BOOL SetCropDown(BOOL down) { return m_files.PressButton(kCmdCropScanArea, down); }
  BOOL ShowSliceButton(BOOL show) { return m_tools.ShowButton(kCmdShowSliceBar, show, FALSE); }
  BOOL ShowAnimButton(BOOL show) { return m_tools.ShowButton(kCmdAnimationDialog, show, FALSE); }
  BOOL ShowCropButton(BOOL show) { return m_files.ShowButton(kCmdCropScanArea, show, FALSE); }
  BOOL EnableChannels(BOOL on) { return m_tools.EnableButton(kCmdShowChannelsBar, on); }
  BOOL EnableZoom(BOOL on) { return m_tools.EnableButton(kCmdShowZoomBar, on); }
  BOOL EnableSlice(BOOL on) { return m_tools.EnableButton(kCmdShowSliceBar, on); }
  BOOL EnableOverlay(BOOL on) { return m_tools.EnableButton(kCmdShowOverlayBar, on); }
  BOOL EnableContrast(BOOL on) { return m_tools.EnableButton(kCmdContrastDialog, on); }
  BOOL EnablePalette(BOOL on) { return m_tools.EnableButton(kCmdPaletteDialog, on); }
  BOOL EnableAnim(BOOL on) { return m_tools.EnableButton(kCmdAnimationDialog, on); }
  BOOL EnableReuse(BOOL on) { return m_files.EnableButton(kCmdReuseParameters, on); }
  BOOL EnableCrop(BOOL on) { return m_files.EnableButton(kCmdCropScanArea, on); }
  BOOL EnableCopy(BOOL on) { return m_files.EnableButton(kCmdCopyToClipboard, on); }
  BOOL EnableSave(BOOL on) { return m_files.EnableButton(kCmdSaveToDatabase, on); }
  BOOL EnableSaveAs(BOOL on) { return m_files.EnableButton(kCmdSaveAsToDatabase, on); }

  CKqvToolbarControl m_tools, m_files;
  CBarTitle m_title{"Select"};
  RECT m_toolsRect{}, m_filesRect{};
  SIZE m_toolsSize{}, m_filesSize{};
};
