#pragma once
// A selection view's interface joins the document's part of the same link:
// clients reach the view through the part (its link B), the view's reports
// go back along it (the interface's link A).
template <class Link>
void BindSelectionLink(Link& documentPart, Link& view) {
  documentPart.m_linkB = &view;
  view.m_linkA = &documentPart;
}

template <class Link>
void UnbindSelectionLink(Link& documentPart, Link& view) {
  if (documentPart.m_linkB == &view) documentPart.m_linkB = nullptr;
}
