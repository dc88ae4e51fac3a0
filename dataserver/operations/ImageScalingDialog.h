#pragma once
// CImageScalingDialog ("Scaling"): the modal editor of an image's voxel
// size, x and y together and z, shown in micrometres. Exists only during
// Run; the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

class CImageDataStore;

class CImageScalingDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CImageScalingDialog)
 public:
  static constexpr UINT kTemplate = 3068;
  static constexpr int kXyEdit = 3301, kZEdit = 3302;

  explicit CImageScalingDialog(CWnd* parent = nullptr);

  // 1 when the user confirmed and the voxel size was stored; 0 without a
  // store, on Cancel or when the store refused the size.
  int Run(CImageDataStore* store);
  BOOL OnInitDialog() override;

  double m_voxelXy = 1e-6;  // metres
  double m_voxelZ = 1e-6;   // metres
};
