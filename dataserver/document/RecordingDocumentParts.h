#pragma once
// The link-interface parts of a recording document, through which its views,
// control bars and stores reach their services. The session root sets link
// A of each part to its own part of the same interface; views may set link
// B. Two parts answer themselves: the image-data part (the document's store
// slots, everything else from the main store, made on the way) and the
// options part (white for the two colour options while printing).
#include "dataserver/document/RecordingViewModes.h"
#include "interfaces/dataserver/links/Links.h"

class CRecordingDocument;

struct CRecordingImageDataPart final : IImageDataLink {
  explicit CRecordingImageDataPart(CRecordingDocument& document) : m_document(document) {}
  // The main store's part, the store made when absent; null when it cannot be.
  IImageDataLink* GetPrimaryDelegate() override;
  // *out (a store pointer) is the main store; 1 when available.
  LinkResult GetMainImageStore(LinkWord out) override;
  // Store slots 2 to 6: (out, create).
  LinkResult GetImageStore1(LinkWord out, LinkWord create) override { return Store(2, out, create); }
  LinkResult GetImageStore2(LinkWord out, LinkWord create) override { return Store(3, out, create); }
  LinkResult GetImageStore3(LinkWord out, LinkWord create) override { return Store(4, out, create); }
  LinkResult GetImageStore4(LinkWord out, LinkWord create) override { return Store(5, out, create); }
  LinkResult GetImageStore5(LinkWord out, LinkWord create) override { return Store(6, out, create); }
  // Releasing slots 2, 3 and 6, and retiring the main store into slot 2.
  LinkResult Op22() override;
  LinkResult Op23() override;
  LinkResult Op24() override;
  LinkResult Op25() override;

 private:
  LinkResult Store(int slot, LinkWord out, LinkWord create);
  CRecordingDocument& m_document;
};

struct CRecordingOptionsPart final : IOptionsLink {
  explicit CRecordingOptionsPart(CRecordingDocument& document) : m_document(document) {}
  // The two colour options: white (0xFFFFFF) while the document prints or
  // without delegate, else the delegate's answer.
  LinkResult Op11() override;
  LinkResult Op12() override;

 private:
  CRecordingDocument& m_document;
};

// The parts that only forward.
// Its secondary route (the commands on the image window) is the view
// manager's tool-window link.
struct CRecordingCommandPart final : ICommandLink {
  explicit CRecordingCommandPart(CRecordingDocument& document) : m_document(document) {}
  ICommandLink* GetSecondaryDelegate() override;

 private:
  CRecordingDocument& m_document;
};
struct CRecordingChannelColorPart final : IChannelColorLink {};
struct CRecordingCurrentRecordingPart final : ICurrentRecordingLink {};
struct CRecordingInterfaceLookupPart final : IInterfaceLookupLink {};
struct CRecordingDatabaseOwnerPart final : IDatabaseOwnerLink {};
struct CRecordingEventPart final : IEventLink {};
struct CRecordingGenericPart final : IGenericLink21 {};
struct CRecordingScanParameterPart final : IScanParameterLink {};

// The selection parts reach their selection view (link B, which the view
// sets while it exists); while the document has an image window, a client
// asking before the view was made has the view made, hidden, first.
void MakeSelectionView(CRecordingDocument& document, int viewMode);

template <class Link, int kViewMode>
struct TRecordingSelectionPart final : Link {
  explicit TRecordingSelectionPart(CRecordingDocument& document) : m_document(document) {}
  Link* GetLinkB() override {
    if (!this->m_linkB) MakeSelectionView(m_document, kViewMode);
    return this->m_linkB;
  }
  CRecordingDocument& m_document;
};
using CRecordingRangeSelectionPart = TRecordingSelectionPart<IRangeSelectionLink, kViewModeXY23>;
using CRecordingPointSelectionPart = TRecordingSelectionPart<IPointSelectionLink, kViewModeSelectPoint>;
using CRecordingLineSelectionPart = TRecordingSelectionPart<ILineSelectionLink, kViewModeXY22>;
// The scan set-up reaches the line-select view (mode 20) through it while
// that view exists; it is never made for the asking. Whether the window's
// line is a curve or a straight line is the view's answer only while mode
// 20 is shown (0 otherwise), so a scan started from another mode keeps the
// recording's own choice.
struct CRecordingLineScanPart final : ILineScanLink {
  explicit CRecordingLineScanPart(CRecordingDocument& document) : m_document(document) {}
  LinkResult IsCurve() override;
  LinkResult IsStraightLine() override;

 private:
  bool LineSelectShown() const;
  CRecordingDocument& m_document;
};

struct CRecordingFcsPositionPart final : IFcsPositionLink {};
struct CRecordingRoiEditorPart final : IRoiEditorLink {};
struct CRecordingMeasurementPart final : IMeasurementLink {};
