// The viewer's colour legend and latency text: the lists the legend bar is painted from, the
// texts painted over the GL image, and the latency and data set name of composed pictures.
#include "viewer3d/qvornaglviewer.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornacolormaps.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGraphicsTextItem>
#include <QtWidgets/QRadioButton>

#include <limits>
#include <tuple>

namespace QVornaDockWidgets {

namespace {

std::array<float, 3> colormapLookup(int index) {
  const int map = std::clamp(index / QVornaPlot::colormapLength, 0, QVornaPlot::colormapCount - 1);
  const int entry =
      std::clamp(index % QVornaPlot::colormapLength, 0, QVornaPlot::colormapLength - 1);
  const auto c = QVornaPlot::colormapEntry(map, entry);
  return {c[0], c[1], c[2]};
}

const vornaData::vornaDataTrace* firstTrace(const QVornaMainWindow::QVornaDoc* doc) {
  if (!doc || doc->dataSets.isEmpty() || !doc->dataSets.first())
    return nullptr;
  for (const vornaData::vornaDataTrace* trace : doc->dataSets.first()->dataTraces)
    return trace;
  return nullptr;
}

// The font a text over the GL image is painted in: a font given in points is painted at 10
// pixels.
QFont paintedFont(const QFont& font) {
  QFont drawn = font;
  if (drawn.pixelSize() <= 0)
    drawn.setPixelSize(10);
  return drawn;
}

// The box a line of text painted with its baseline starting at (x, y) covers.
QRect paintedBox(int x, int y, const QString& text, const QFont& font) {
  const QFontMetrics metrics(paintedFont(font));
  return QRect(x, y - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height());
}

} // namespace

void QVornaGLViewer::updateLegend() {
  operations << QStringLiteral("updateLegend");
  m_legendPatches.clear();
  if (CorticalMapList.isEmpty() || !(m_legendEnabled || m_legendDirty || m_headColorsDirty))
    return;
  if (CorticalMapList.first().n_rows != arma::uword(QVorna3dHelpers::kHeadVertices))
    return;
  m_legendCaptions.clear();
  m_legendCaptionPositions.clear();
  const QVorna3dHelpers::ColourSettings c = colourSettings();
  const QVornaDialogs::QVornaConfigureStudyDialog* dialog =
      mainWindow ? mainWindow->configureStudyDialog.data() : nullptr;
  QVorna3dHelpers::LegendSettings s;
  s.width = width();
  s.height = height();
  s.colorMode = c.colorMode;
  s.renderType = m_renderType;
  s.nColors = c.nColors;
  s.colorMap = dialog ? dialog->activeColorMap : m_colormap;
  s.flip =
      mainWindow && mainWindow->actionFlipColorMap && mainWindow->actionFlipColorMap->isChecked();
  s.coverRange = c.coverRange;
  s.ampMin = c.ampLow;
  s.ampMax = c.ampHigh;
  s.pUpperMax = c.pUpperMax;
  s.pUpperMin = c.pUpperMin;
  s.pLowerMin = c.pLowerMin;
  s.pLowerMax = c.pLowerMax;
  s.tUpperMax = c.tUpperMax;
  s.tUpperMin = c.tUpperMin;
  s.tLowerMin = c.tLowerMin;
  s.tLowerMax = c.tLowerMax;
  s.fUpper = c.fUpper;
  s.fLower = c.fLower;
  // The head fades over this width in every statistics mode; the bar fades with it.
  s.edgeWidth = c.edge;
  s.coverColor = m_coverColor;
  const int dataType = mainWindow ? mainWindow->currentDataType() : 0;
  s.amplitudeTitle = tr(qPrintable(QVorna3dHelpers::amplitudeLegendTitle(dataType)));
  s.pTitle = tr("P-value");
  s.tTitle = tr("T-value");
  s.fTitle = tr("F-value");
  std::tie(s.mapMin, s.mapMax) = legendMapExtent();
  // In a narrow mapper the head reaches under the bar's lower end: the bar is shortened so that
  // its captions stand beside the head, never over it, in the view and in its snapshots alike.
  const QFont captionFont = m_legendCaptionFont;
  s.barHeight = QVorna3dHelpers::barHeightClearOfHead(
      s, colormapLookup,
      [&captionFont](const QPoint& at, const QString& text) {
        return paintedBox(at.x(), at.y(), text, captionFont);
      },
      headOnScreen());
  m_legendSettings = s;
  const QVorna3dHelpers::LegendLists lists = QVorna3dHelpers::computeLegend(s, colormapLookup);
  m_legendPatches = lists.patches;
  m_legendCaptions = lists.captions;
  m_legendCaptionPositions = lists.positions;
}

std::vector<QPointF> QVornaGLViewer::headOnScreen() const {
  QMatrix4x4 view, projection;
  computeViewMatrices(view, projection);
  const QMatrix4x4 toClip = projection * view;
  std::vector<QPointF> points;
  points.reserve(m_meshVertices.size());
  for (const QVorna3dHelpers::Float3& v : m_meshVertices) {
    const QVector3D ndc = toClip.map(QVector3D(v[0], v[1], v[2]));
    points.emplace_back((ndc.x() + 1.0) / 2.0 * width(), (1.0 - ndc.y()) / 2.0 * height());
  }
  return points;
}

std::pair<double, double> QVornaGLViewer::legendMapExtent() const {
  const int index = mapIndexOnShow();
  const int column = QVorna3dHelpers::mapColumn(m_displayedInterval, intervalCount());
  if (index < 0 || column < 0)
    return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  return QVorna3dHelpers::mapColumnExtent(CorticalMapList[index], column,
                                          scalpMaps.m_vertexCoverAlpha);
}

void QVornaGLViewer::refreshLegendClipping() {
  if (m_legendPatches.isEmpty())
    return;
  QVorna3dHelpers::LegendSettings s = m_legendSettings;
  std::tie(s.mapMin, s.mapMax) = legendMapExtent();
  if (QVorna3dHelpers::amplitudeClipping(s) == QVorna3dHelpers::amplitudeClipping(m_legendSettings))
    return;
  m_legendSettings = s;
  const QVorna3dHelpers::LegendLists lists = QVorna3dHelpers::computeLegend(s, colormapLookup);
  m_legendPatches = lists.patches;
  m_legendCaptions = lists.captions;
  m_legendCaptionPositions = lists.positions;
}

void QVornaGLViewer::renderText(int x, int y, const QString& text, const QFont& font,
                                const QColor& colour) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(colour);
  const QFont drawn = paintedFont(font);
  painter.setFont(drawn);
  painter.drawText(QPoint(x, y), text);
  m_paintedTexts.append({QPoint(x, y), text, drawn.pixelSize(), colour, drawn.family(),
                         paintedBox(x, y, text, font)});
}

void QVornaGLViewer::drawLegend() {
  if (!isRenderable() || !mainWindow || m_offscreenRendering || m_legendPatches.isEmpty())
    return;
  if (!mainWindow->isActionChecked(QStringLiteral("Colorbar")))
    return;
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [rect, colour] : std::as_const(m_legendPatches))
      painter.fillRect(rect, colour);
  }
  drawLegendCaptions();
}

void QVornaGLViewer::drawLegendCaptions() {
  if (!isRenderable())
    return;
  const int n = int(std::min(m_legendCaptions.size(), m_legendCaptionPositions.size()));
  for (int i = 0; i < n; ++i) {
    const QPoint at = m_legendCaptionPositions[i];
    {
      // On a plate of the background: where the head reaches under the bar (a narrow mapper) a
      // value stays readable, its minus too, instead of vanishing into the map's colours.
      QPainter painter(this);
      painter.fillRect(paintedBox(at.x(), at.y(), m_legendCaptions[i], m_legendCaptionFont)
                           .adjusted(-1, -1, 1, 1),
                       Qt::white);
    }
    renderText(at.x(), at.y(), m_legendCaptions[i], m_legendCaptionFont,
               m_legendCaptionPen.color());
  }
}

QVorna3dHelpers::LatencyInput QVornaGLViewer::latencyInput() const {
  QVorna3dHelpers::LatencyInput in;
  if (const vornaData::vornaDataTrace* trace = firstTrace(links.doc))
    in.sampleRate = trace->SampleRate;
  if (links.navigator)
    in.trigger = links.navigator->TriggerPoint;
  if (const QVornaIntervalManager* intervals = links.intervalManager) {
    in.custom = intervals->customLengthRadio && intervals->customLengthRadio->isChecked();
    if (intervals->visibleSpans)
      for (const vornaData::vornaInterval& span : *intervals->visibleSpans)
        in.customIntervals.append({span.begin, span.end});
    in.fixedLength = intervals->spanLength;
    in.firstSample = intervals->first3d;
    in.valueMode = intervals->meanStatus;
  }
  in.interval = m_displayedInterval;
  if (showsSamples()) {
    // The chosen samples read like one custom interval: a time, or the range of a selection.
    in.custom = true;
    in.customIntervals = {{m_sampleSpan.first, m_sampleSpan.last}};
    in.valueMode = 0;
    in.interval = 1;
  }
  return in;
}

void QVornaGLViewer::drawLatency() {
  m_lastLatencyText.clear();
  if (!isRenderable() || !mainWindow || !links.intervalManager || !links.navigator)
    return;
  if (!mainWindow->isActionChecked(QStringLiteral("Latency")) || !firstTrace(links.doc))
    return;
  const QString text = QVorna3dHelpers::latencyString(latencyInput());
  if (text.isEmpty())
    return;
  m_lastLatencyText = text;
  // Over the middle of the head, unless that runs into the colour bar's title at the top right
  // (a narrow mapper): then left of the title, or under it where the width leaves no room.
  constexpr int kGap = 6;
  QRect box = paintedBox(width() / 2 - 25, 15, text, m_latencyFont);
  const int n = int(std::min(m_legendCaptions.size(), m_legendCaptionPositions.size()));
  if (n > 0 && !m_legendPatches.isEmpty() &&
      mainWindow->isActionChecked(QStringLiteral("Colorbar"))) {
    // The title is the last of the captions.
    const QRect title =
        paintedBox(m_legendCaptionPositions[n - 1].x(), m_legendCaptionPositions[n - 1].y(),
                   m_legendCaptions[n - 1], m_legendCaptionFont)
            .adjusted(-kGap, -kGap, kGap, kGap);
    if (box.intersects(title)) {
      box.moveRight(title.left() - 1);
      if (box.left() < 2)
        box.moveTopLeft(QPoint(2, title.bottom() + 1));
    }
  }
  renderText(box.left(), box.top() + QFontMetrics(paintedFont(m_latencyFont)).ascent(), text,
             m_latencyFont, m_latencyPen.color());
}

QString QVornaGLViewer::latencyText(bool customIntervals, int valueMode, int index) {
  QVorna3dHelpers::LatencyInput in = latencyInput();
  if (showsSamples())
    return QVorna3dHelpers::latencyString(in, true);
  in.custom = customIntervals;
  in.valueMode = valueMode;
  if (customIntervals)
    in.interval = index;
  return QVorna3dHelpers::latencyString(in, true);
}

QGraphicsTextItem* QVornaGLViewer::createDataSetNameItem(bool vertical, int graphType) {
  auto* item = new QGraphicsTextItem;
  const int set = m_exportDataSet;
  QColor colour = Qt::black;
  if (links.navigator && set >= 0 && set < links.navigator->dataSetColors.size()) {
    const QColor c = links.navigator->dataSetColors[set];
    colour = QColor(c.red(), c.green(), c.blue());
  }
  item->setDefaultTextColor(colour);
  item->setFont(graphType > 3 ? m_titleFontLarge : m_titleFontSmall);
  QString name;
  if (links.doc && set >= 0 && set < links.doc->dataSets.size() && links.doc->dataSets[set])
    name = links.doc->dataSets[set]->fileName.toQString();
  item->setPlainText(name);
  if (vertical)
    item->setRotation(-90);
  return item;
}

} // namespace QVornaDockWidgets
