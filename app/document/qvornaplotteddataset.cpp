// The plotted data-set record: construction, the copies that take over a fixed selection of
// members, moves that take all, and its stream format.
#include "document/qvornaplotteddataset.h"

#include "shell/matrixstream.h"

#include <utility>

template <class Target, class Source, class Fn>
void QVornaPlottedDataSet::forCopiedMembers(Target& t, Source& s, Fn fn) {
  // The view and channel-group matrices, auxList1, auxList4, darkLinePen, auxVec6 and auxVec7
  // are not part of a copy: they are rebuilt by the view that shows the record.
  fn(t.rawMat, s.rawMat);
  fn(t.dataMat, s.dataMat);
  fn(t.blockMeanMat, s.blockMeanMat);
  fn(t.baselineVec, s.baselineVec);
  fn(t.rawTrials, s.rawTrials);
  fn(t.trials, s.trials);
  fn(t.extraTrials, s.extraTrials);
  fn(t.trialBaselines, s.trialBaselines);
  fn(t.storedVec1, s.storedVec1);
  fn(t.storedVec2, s.storedVec2);
  fn(t.storedVec3, s.storedVec3);
  fn(t.storedMat, s.storedMat);
  fn(t.globalPowerVec, s.globalPowerVec);
  fn(t.blockMeanGlobalPowerVec, s.blockMeanGlobalPowerVec);
  fn(t.auxMat, s.auxMat);
  fn(t.auxTextList1, s.auxTextList1);
  fn(t.auxFlags1, s.auxFlags1);
  fn(t.auxTextList2, s.auxTextList2);
  fn(t.auxTextList3, s.auxTextList3);
  fn(t.auxTextList4, s.auxTextList4);
  fn(t.auxVec1, s.auxVec1);
  fn(t.auxVec2, s.auxVec2);
  fn(t.auxVec3, s.auxVec3);
  fn(t.auxVec4, s.auxVec4);
  fn(t.auxVec5, s.auxVec5);
  fn(t.auxList2, s.auxList2);
  fn(t.auxBytes1, s.auxBytes1);
  fn(t.auxBytes2, s.auxBytes2);
  fn(t.auxInt1, s.auxInt1);
  fn(t.styleText1, s.styleText1);
  fn(t.storedValue, s.storedValue);
  fn(t.auxList3, s.auxList3);
  fn(t.auxTextList5, s.auxTextList5);
  fn(t.auxTextList6, s.auxTextList6);
  fn(t.auxText1, s.auxText1);
  fn(t.auxText2, s.auxText2);
  fn(t.auxInt2, s.auxInt2);
  fn(t.auxList5, s.auxList5);
  fn(t.auxInt3, s.auxInt3);
  fn(t.sampleCount, s.sampleCount);
  fn(t.auxInt4, s.auxInt4);
  fn(t.channelCount, s.channelCount);
  fn(t.auxInt5, s.auxInt5);
  fn(t.auxInt6, s.auxInt6);
  fn(t.auxValue1, s.auxValue1);
  fn(t.auxInt7, s.auxInt7);
  fn(t.auxFlags2, s.auxFlags2);
  fn(t.auxInt8, s.auxInt8);
  fn(t.storedInt1, s.storedInt1);
  fn(t.storedInt2, s.storedInt2);
  fn(t.auxText3, s.auxText3);
  fn(t.storedInt3, s.storedInt3);
  fn(t.storedInt4, s.storedInt4);
  fn(t.name, s.name);
  fn(t.styleText2, s.styleText2);
  fn(t.styleText3, s.styleText3);
  fn(t.styleFlag, s.styleFlag);
  fn(t.auxValue2, s.auxValue2);
  fn(t.lineColor, s.lineColor);
  fn(t.penStyle, s.penStyle);
  fn(t.lineWidth, s.lineWidth);
  fn(t.linePen, s.linePen);
  fn(t.fillPen, s.fillPen);
  fn(t.edgePen, s.edgePen);
  fn(t.fillBrush, s.fillBrush);
  fn(t.customLineColor, s.customLineColor);
  fn(t.customDarkLineColor, s.customDarkLineColor);
  fn(t.fillColor, s.fillColor);
  fn(t.edgeColor, s.edgeColor);
  fn(t.auxFlag3, s.auxFlag3);
  fn(t.styleText4, s.styleText4);
  fn(t.styleText5, s.styleText5);
  fn(t.styleText6, s.styleText6);
  fn(t.auxDateTime1, s.auxDateTime1);
  fn(t.auxDateTime2, s.auxDateTime2);
  fn(t.auxInt9, s.auxInt9);
  fn(t.styleFlag2, s.styleFlag2);
  fn(t.triggerLists, s.triggerLists);
}

QVornaPlottedDataSet::QVornaPlottedDataSet()
    : eventTable(std::make_unique<vornaFileTypes::vornaNeuroscanEventTable>()) {}

QVornaPlottedDataSet::QVornaPlottedDataSet(const QVornaPlottedDataSet& other)
    : QVornaPlottedDataSet() {
  forCopiedMembers(*this, other, [](auto& t, const auto& s) { t = s; });
  *eventTable = *other.eventTable;
}

QVornaPlottedDataSet& QVornaPlottedDataSet::operator=(const QVornaPlottedDataSet& other) {
  if (this == &other)
    return *this;
  forCopiedMembers(*this, other, [](auto& t, const auto& s) { t = s; });
  // The target keeps its own table object.
  *eventTable = *other.eventTable;
  return *this;
}

QVornaPlottedDataSet::QVornaPlottedDataSet(QVornaPlottedDataSet&& other) : QVornaPlottedDataSet() {
  *this = std::move(other);
}

QVornaPlottedDataSet& QVornaPlottedDataSet::operator=(QVornaPlottedDataSet&& other) {
  if (this == &other)
    return *this;
  // A move keeps every member, the derived ones included; the tables change places so that
  // both records keep one.
  forCopiedMembers(*this, other, [](auto& t, auto& s) { t = std::move(s); });
  viewMat = std::move(other.viewMat);
  auxList1 = std::move(other.auxList1);
  groupMeanMat = std::move(other.groupMeanMat);
  blockMeanGroupMeanMat = std::move(other.blockMeanGroupMeanMat);
  groupMeanSquareMat = std::move(other.groupMeanSquareMat);
  blockMeanGroupMeanSquareMat = std::move(other.blockMeanGroupMeanSquareMat);
  groupRmsMat = std::move(other.groupRmsMat);
  blockMeanGroupRmsMat = std::move(other.blockMeanGroupRmsMat);
  auxList4 = std::move(other.auxList4);
  darkLinePen = std::move(other.darkLinePen);
  auxVec6 = std::move(other.auxVec6);
  auxVec7 = std::move(other.auxVec7);
  std::swap(eventTable, other.eventTable);
  return *this;
}

QVornaPlottedDataSet::~QVornaPlottedDataSet() = default;

QDataStream& operator<<(QDataStream& out, const QVornaPlottedDataSet& d) {
  out << qint32(d.storedInt2) << qint32(d.storedInt1) << qint32(d.channelCount)
      << qint32(d.sampleCount) << d.rawMat << d.storedValue << d.storedVec2 << d.storedVec1
      << d.storedVec3 << d.storedMat << d.name << qint32(d.lineColor) << d.baselineVec
      << d.styleFlag << qint32(d.storedInt3) << qint32(d.storedInt4);
  return out;
}

QDataStream& operator>>(QDataStream& in, QVornaPlottedDataSet& d) {
  qint32 storedInt2 = 0;
  qint32 storedInt1 = 0;
  qint32 channelCount = 0;
  qint32 sampleCount = 0;
  in >> storedInt2 >> storedInt1 >> channelCount >> sampleCount;
  d.storedInt2 = storedInt2;
  d.storedInt1 = storedInt1;
  d.channelCount = channelCount;
  d.sampleCount = sampleCount;
  in >> d.rawMat >> d.storedValue >> d.storedVec2 >> d.storedVec1 >> d.storedVec3 >> d.storedMat >>
      d.name;
  qint32 lineColor = 0;
  in >> lineColor;
  d.lineColor = lineColor;
  in >> d.baselineVec >> d.styleFlag;
  qint32 storedInt3 = 0;
  qint32 storedInt4 = 0;
  in >> storedInt3 >> storedInt4;
  d.storedInt3 = storedInt3;
  d.storedInt4 = storedInt4;
  return in;
}
