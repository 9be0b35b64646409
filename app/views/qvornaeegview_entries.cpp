// The workspace's per-data-set records: the navigator's drawing style and the data set's
// description, gathered for the writer and spread back by the reader.
#include "views/qvornaeegview.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadatasetentry.h"
#include "document/qvornadoc.h"

#include "data/dataset.h"
#include "data/datatrace.h"

namespace QVornaMainWindow {

namespace {

// The step colour of a data set: each component from 21 on lowered by 19, so that the steps
// stand out a little darker than the curves.
QColor stepColour(const QColor& c) {
  const auto dark = [](int v) { return v < 21 ? v : v - 19; };
  return QColor(dark(c.red()), dark(c.green()), dark(c.blue()));
}

// Index i exists in every per-data-set list of the navigator and in the document.
bool entryIndexValid(const QVornaDockWidgets::QVornaNavigator* n, const QVornaDoc* doc, int i) {
  return n && doc && i >= 0 && i < doc->dataSets.size() && doc->dataSets[i] &&
         i < n->dataSetLineWidths.size() && i < n->dataSetLineStyles.size() &&
         i < n->dataSetColors.size() && i < n->dataSetColorNames.size() &&
         i < n->dataSetPens.size() && i < n->dataSetDarkColors.size() &&
         i < n->dataSetDarkPens.size();
}

} // namespace

void QVornaEEGView::getDataSetEntry(QVornaDataSetEntry* entry, int i) {
  // The description is the data set's own; a data set drawn outside this view (the graphics
  // view's signals) has no style here, but its file must still be named.
  if (!entry || !document || i < 0 || i >= document->dataSets.size() || !document->dataSets[i])
    return;
  const vornaData::vornaDataSet& ds = *document->dataSets[i];
  entry->continuous = ds.continuous;
  entry->format = int(ds.fileFormat);
  entry->subject = ds.subjectNumber;
  entry->run = ds.runNumber;
  entry->study = ds.studyName.toQString();
  entry->trials = ds.trialCount;
  // A recording read for a view counts its channels only in its traces.
  entry->channels = ds.channelCount > 0 ? ds.channelCount : int(ds.dataTraces.size());
  entry->points = ds.pointCount;
  entry->frequencies = ds.frequencyCount;
  entry->totalPoints = ds.totalPointCount;
  entry->secondFormat = int(ds.rawFileFormat);
  entry->filePath = ds.filePath;
  entry->fileName = ds.fileName;
  entry->path = ds.folderPath;
  entry->hasMarker = ds.hasMarker;
  entry->visible = ds.visible;
  entry->badChannels.clear();
  for (size_t c = 0; c < ds.dataTraces.size(); ++c)
    if (ds.dataTraces[c] && ds.dataTraces[c]->Excluded != 0)
      entry->badChannels << int(c) + 1;
  if (!entryIndexValid(navigator, document, i))
    return;
  entry->lineWidth = int(navigator->dataSetLineWidths[i]);
  entry->penStyle = navigator->dataSetLineStyles[i];
  entry->lineColor = navigator->dataSetColors[i];
  entry->lineColorName = navigator->dataSetColorNames[i];
  entry->pen =
      std::make_unique<QPen>(navigator->dataSetPens[i] ? *navigator->dataSetPens[i] : QPen());
}

void QVornaEEGView::setDataSetEntry(int i, const QVornaDataSetEntry* entry) {
  if (!entry || !entryIndexValid(navigator, document, i))
    return;
  QVornaDockWidgets::QVornaNavigator& n = *navigator;
  n.dataSetLineWidths[i] = entry->lineWidth;
  n.dataSetLineStyles[i] = entry->penStyle;
  n.dataSetColors[i] = entry->lineColor;
  n.dataSetColorNames[i] = entry->lineColorName;
  const auto style = Qt::PenStyle(entry->penStyle);
  // The pens are changed in place: the panels hold their addresses.
  const QPen pen(QBrush(entry->lineColor, Qt::SolidPattern), entry->lineWidth, style, Qt::SquareCap,
                 Qt::BevelJoin);
  if (n.dataSetPens[i])
    *n.dataSetPens[i] = pen;
  else
    n.dataSetPens[i] = new QPen(pen);
  const QColor step = stepColour(entry->lineColor);
  n.dataSetDarkColors[i] = step;
  const QPen stepPen(QBrush(step, Qt::SolidPattern), entry->lineWidth, style, Qt::SquareCap,
                     Qt::BevelJoin);
  if (n.dataSetDarkPens[i])
    *n.dataSetDarkPens[i] = stepPen;
  else
    n.dataSetDarkPens[i] = new QPen(stepPen);
  vornaData::vornaDataSet& ds = *document->dataSets[i];
  ds.fileFormat = vornaFileTypes::vornaFileFormat(entry->format);
  ds.subjectNumber = entry->subject;
  ds.runNumber = entry->run;
  ds.studyName = vornaIo::vornaString(entry->study);
  ds.trialCount = entry->trials;
  ds.channelCount = entry->channels;
  ds.pointCount = entry->points;
  ds.frequencyCount = entry->frequencies;
  ds.totalPointCount = entry->totalPoints;
  ds.rawFileFormat = vornaFileTypes::vornaFileFormat(entry->secondFormat);
  ds.filePath = entry->filePath;
  ds.fileName = entry->fileName;
  ds.folderPath = entry->path;
  ds.hasMarker = entry->hasMarker;
  ds.visible = entry->visible;
  ds.continuous = entry->continuous;
  // The marks the entry holds are the whole of them: every other channel is good.
  for (size_t c = 0; c < ds.dataTraces.size(); ++c)
    if (ds.dataTraces[c])
      ds.dataTraces[c]->Excluded = entry->badChannels.contains(int(c) + 1) ? 1 : 0;
}

} // namespace QVornaMainWindow
