#include "fcs/methodui/pages/MethodOptimizationDialog.h"

BOOL CMethodOptimizationDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  CFcsServerLink* link = GetLink();
  m_channels = FcsCallOr([&] { return link->device.driver.GetNumberChannels(); }, 1L) > 1 ? 2 : 1;
  const CString method = FcsCallOr([&] { return CString(link->parameters.driver.get_MethodName()); }, CString());
  m_methodLoaded = link->LoadMethod(method);
  FcsCallQuietly([&] { link->corvisto.SetWriteToMethodAllowed(static_cast<SHORT>(-1)); });
  m_configuration.SetLinks(link, this, GetOwnerDocument());
  m_configuration.m_channels = m_channels;
  m_evaluation.SetLinks(link, this, nullptr);
  m_evaluation.m_channels = m_channels;
  m_evaluation.SetConfigurationPage(&m_configuration);
  PlacePage(m_configuration, *this, CDevelopConf::kTemplate);
  PlacePage(m_evaluation, *this, CDevelopEvaluate::kTemplate);
  return TRUE;
}
