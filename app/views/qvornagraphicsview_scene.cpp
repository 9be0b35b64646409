// The graphics view's scene construction after an analysis: the scales, one settings record and
// axes per signal with the display defaults, the time ruler, and the scroll bar's range.
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"

#include <QtWidgets/QScrollBar>

#include <array>

namespace QVornaMainWindow {

namespace {

// Curve colours: six dark ones first, then the SVG colour keywords that stand out on white.
const std::array<const char*, 141> kCurveColorNames = {"midnightblue",
                                                       "steelblue",
                                                       "darkolivegreen",
                                                       "darkslategrey",
                                                       "saddlebrown",
                                                       "firebrick",
                                                       "aliceblue",
                                                       "aqua",
                                                       "aquamarine",
                                                       "azure",
                                                       "bisque",
                                                       "black",
                                                       "blue",
                                                       "blueviolet",
                                                       "brown",
                                                       "burlywood",
                                                       "cadetblue",
                                                       "chartreuse",
                                                       "chocolate",
                                                       "coral",
                                                       "cornflowerblue",
                                                       "cornsilk",
                                                       "crimson",
                                                       "cyan",
                                                       "darkblue",
                                                       "darkcyan",
                                                       "darkgoldenrod",
                                                       "darkgray",
                                                       "darkgreen",
                                                       "darkgrey",
                                                       "darkkhaki",
                                                       "darkmagenta",
                                                       "darkorange",
                                                       "darkorchid",
                                                       "darkred",
                                                       "darksalmon",
                                                       "darkseagreen",
                                                       "darkslateblue",
                                                       "darkturquoise",
                                                       "darkviolet",
                                                       "deeppink",
                                                       "deepskyblue",
                                                       "dimgray",
                                                       "dimgrey",
                                                       "dodgerblue",
                                                       "floralwhite",
                                                       "forestgreen",
                                                       "fuchsia",
                                                       "gainsboro",
                                                       "ghostwhite",
                                                       "gold",
                                                       "goldenrod",
                                                       "gray",
                                                       "green",
                                                       "greenyellow",
                                                       "grey",
                                                       "honeydew",
                                                       "hotpink",
                                                       "indianred",
                                                       "indigo",
                                                       "ivory",
                                                       "khaki",
                                                       "lavender",
                                                       "lavenderblush",
                                                       "lawngreen",
                                                       "lemonchiffon",
                                                       "lightblue",
                                                       "lightcoral",
                                                       "lightcyan",
                                                       "lightgoldenrodyellow",
                                                       "lightgray",
                                                       "lightgreen",
                                                       "lightgrey",
                                                       "lightpink",
                                                       "lightsalmon",
                                                       "lightseagreen",
                                                       "lightskyblue",
                                                       "lightslategray",
                                                       "lightslategrey",
                                                       "lightsteelblue",
                                                       "lightyellow",
                                                       "lime",
                                                       "limegreen",
                                                       "linen",
                                                       "magenta",
                                                       "maroon",
                                                       "mediumaquamarine",
                                                       "mediumblue",
                                                       "mediumorchid",
                                                       "mediumpurple",
                                                       "mediumseagreen",
                                                       "mediumslateblue",
                                                       "mediumspringgreen",
                                                       "mediumturquoise",
                                                       "mediumvioletred",
                                                       "mintcream",
                                                       "mistyrose",
                                                       "moccasin",
                                                       "navajowhite",
                                                       "navy",
                                                       "oldlace",
                                                       "olive",
                                                       "olivedrab",
                                                       "orange",
                                                       "orangered",
                                                       "orchid",
                                                       "palegoldenrod",
                                                       "palegreen",
                                                       "paleturquoise",
                                                       "palevioletred",
                                                       "papayawhip",
                                                       "peachpuff",
                                                       "peru",
                                                       "pink",
                                                       "plum",
                                                       "powderblue",
                                                       "purple",
                                                       "red",
                                                       "rosybrown",
                                                       "royalblue",
                                                       "salmon",
                                                       "sandybrown",
                                                       "seagreen",
                                                       "seashell",
                                                       "sienna",
                                                       "silver",
                                                       "skyblue",
                                                       "slateblue",
                                                       "slategray",
                                                       "slategrey",
                                                       "snow",
                                                       "springgreen",
                                                       "tan",
                                                       "teal",
                                                       "thistle",
                                                       "tomato",
                                                       "turquoise",
                                                       "violet",
                                                       "wheat",
                                                       "yellow",
                                                       "yellowgreen"};

const std::array<QColor, 7> kEventListPalette = {
    QColor(255, 0, 0),   QColor(0, 225, 0),   QColor(0, 0, 255),  QColor(255, 0, 255),
    QColor(0, 225, 255), QColor(255, 190, 0), QColor(0, 225, 255)};

QPen cosmeticPen(const QColor& colour, Qt::PenStyle style) {
  return QPen(QBrush(colour), 0, style, Qt::SquareCap, Qt::BevelJoin);
}

QFont arial(int points, QFont::Weight weight) {
  QFont font(QStringLiteral("Arial"), points, weight);
  font.setItalic(false);
  return font;
}

} // namespace

QString graphicsCurveColorName(int index) {
  return QLatin1String(kCurveColorNames[size_t(std::max(index, 0)) % kCurveColorNames.size()]);
}

QColor graphicsEventListColor(int index) {
  return kEventListPalette[size_t(std::max(index, 0)) % kEventListPalette.size()];
}

void setDefaultAxesFeatures(QVornaPlot::QVornaGraphicsAxes* axes, bool visible, int analysis,
                            int visibleSignalCount) {
  // Columns: background, frame, signal label, curves, y ticks, y tick labels, grid, markers,
  // events; x ticks, x tick labels, x label, x axis and segments are hidden in every case.
  std::array<int, 9> f{};
  if (analysis == QVorna::STARTLE)
    f = {0, 0, 0, 0, 1, 1, 1, 1, 1};
  else if (!visible)
    f = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  else if (visibleSignalCount <= 9)
    f = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  else
    f = {0, 1, 0, 0, 1, 1, 1, 1, 1};
  axes->setHideBackground(f[0]);
  axes->setHideFrame(f[1]);
  axes->setHideSignalLabel(f[2]);
  axes->setHideCurves(f[3]);
  axes->setHideYTicks(f[4]);
  axes->setHideYTickLabels(f[5]);
  axes->setHideXTicks(1);
  axes->setHideXTickLabels(1);
  axes->setHideXLabel(1);
  axes->setHideXAxis(1);
  axes->setHideGrid(f[6]);
  axes->setHideMarkers(f[7]);
  axes->setHideEvents(f[8]);
  axes->setHideSegments(1);
  axes->setTimeDomain(1);
}

void QVornaGraphicsView::buildScene() {
  ++sceneBuilds;
  QVornaDoc* doc = links.doc;
  if (!doc)
    return;
  // A scene left from an earlier build is released first, so nothing leaks or doubles.
  if (!axesList.empty() || timeAxes || doc->graphicsScales || !doc->graphicsAxesSettings.isEmpty())
    clearScene();
  // Nothing of the last file's readout stays beside the new signals.
  showCursorTime(0.0, true);
  showCursorValue(0.0, true);
  currentSignalIndex = 0;
  auto* scales = new QVornaPlot::QVornaGraphicsScales(doc);
  scales->tMin = 0.0;
  scales->tMax = 6.0;
  scales->timeFormat = 0;
  doc->graphicsScales = scales;
  const int type = analysisType();
  const bool results = type == QVorna::VIEWRESULTS;

  // The shown signals: visible flag, event list count and unit of each.
  struct Signal {
    bool visible = true;
    int eventLists = 0;
    QString unit;
    int colour = -1; // a results line's colour index, the same in every panel
  };
  std::vector<Signal> signalList;
  if (results) {
    // A record that does not open a panel is drawn in the panel of its plot only: its own
    // axes stays, for the index, without height or features.
    if (const ResultsSignalSet* set = doc->resultsSignalSets.value(0, nullptr))
      for (const auto& record : set->signalRecords)
        signalList.push_back({record && record->ownPanel, 0, record ? record->unit : QString(),
                              record ? record->lineIndex : -1});
  } else if (const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr)) {
    for (const vornaData::vornaDataTrace* trace : ds->dataTraces)
      signalList.push_back({trace ? trace->Visible : false,
                            trace ? int(trace->EventLists.size()) : 0,
                            trace ? trace->Unit.toQString() : QString()});
  }
  const int n = int(signalList.size());
  int visibleSignalCount = 0;
  for (const Signal& s : signalList)
    visibleSignalCount += s.visible ? 1 : 0;

  for (int k = 0; k < n; ++k) {
    auto* s = new QVornaPlot::QVornaGraphicsAxesSettings(scales, doc);
    doc->graphicsAxesSettings.append(s);
    s->dataOwner = results ? 1 : 0;
    s->backgroundBrush = QBrush(Qt::white);
    s->xAxisArrowColor = QColor(125, 125, 125);
    s->signalIndex = k;
    s->signalLabelFont = arial(20, QFont::Normal);
    s->tickLabelFont = arial(14, QFont::Normal);
    if (type == QVorna::STARTLE || (!results && visibleSignalCount > 9))
      s->curveColorName = graphicsCurveColorName(0);
    else if (results && signalList[size_t(k)].colour >= 0)
      s->curveColorName = graphicsCurveColorName(signalList[size_t(k)].colour);
    else
      s->curveColorName = graphicsCurveColorName(k);
    s->curvePenStyle = 1;
    s->curveLineWidth = 0;
    const QColor curveColour = QColor::fromString(s->curveColorName);
    s->curvePen = cosmeticPen(curveColour, Qt::SolidLine);
    s->frameColor = QColor(125, 125, 125);
    s->framePen = cosmeticPen(s->frameColor, Qt::SolidLine);
    s->gridColor = QColor(220, 220, 200);
    s->gridPen = cosmeticPen(s->gridColor, Qt::DotLine);
    s->markerShape = 1;
    s->markerSize = 3;
    s->manualRange = 0;
    s->markerBrush = QBrush(curveColour);
    s->heightWeight = signalList[size_t(k)].visible ? 1 : 0;
    s->eventPenStyle = 2;
    s->eventPenWidth = 0;
    if (!results)
      for (int j = 0; j < signalList[size_t(k)].eventLists; ++j) {
        s->eventPens.append(new QPen(QBrush(graphicsEventListColor(j)), s->eventPenWidth,
                                     Qt::PenStyle(s->eventPenStyle), Qt::SquareCap, Qt::BevelJoin));
        s->deactivatedEventPens.append(new QPen(QBrush(Qt::gray), s->eventPenWidth,
                                                Qt::PenStyle(s->eventPenStyle), Qt::SquareCap,
                                                Qt::BevelJoin));
      }
    s->startleFirstWindowColor = QColor(0, 150, 0);
    s->startleFirstWindowPen = cosmeticPen(s->startleFirstWindowColor, Qt::DotLine);
    s->startleSecondWindowColor = QColor(200, 100, 0);
    s->startleSecondWindowPen = cosmeticPen(s->startleSecondWindowColor, Qt::DotLine);
    s->startleLevelColor = QColor(0, 150, 0);
    s->startleLevelPen = cosmeticPen(s->startleLevelColor, Qt::DotLine);
    s->startleResponseColor = QColor(255, 0, 0);
    s->startleResponsePen = cosmeticPen(s->startleResponseColor, Qt::SolidLine);
    s->startleResponseBrush = QBrush(QColor(255, 0, 0));
    s->startleLinkColor = QColor(0, 0, 255);
    s->startleLinkPen = cosmeticPen(s->startleLinkColor, Qt::SolidLine);
    s->segmentBrush = QBrush(QColor(230, 230, 230));
    s->segmentPen = cosmeticPen(QColor(200, 200, 200), Qt::SolidLine);
    s->segmentLabelColor = QColor(150, 150, 150);
    s->segmentLabelFont = arial(12, QFont::Bold);
    s->analysisType = type;
    // The amplitude axis is labelled with the signal's unit; a results panel's title carries it.
    s->yLabelText = results ? QString() : signalList[size_t(k)].unit;
  }

  auto* ruler = new QVornaPlot::QVornaGraphicsAxesSettings(scales, doc);
  doc->extraAxesSettings = ruler;
  ruler->backgroundBrush = QBrush(Qt::white);
  ruler->xAxisArrowColor = QColor(125, 125, 125);
  ruler->signalIndex = -1;
  ruler->signalLabelFont = arial(20, QFont::Normal);
  ruler->tickLabelFont = arial(14, QFont::Normal);
  ruler->curveColorName = QStringLiteral("red");
  ruler->curveLineWidth = 0;
  ruler->curvePen = cosmeticPen(QColor(255, 0, 0), Qt::SolidLine);
  ruler->manualRange = 0;
  ruler->frameColor = QColor(125, 125, 125);
  ruler->framePen = cosmeticPen(ruler->frameColor, Qt::SolidLine);
  ruler->analysisType = type;

  layoutAxes();
  placeMonitors();
  scales->updateTicks();

  const double w = std::max(1, width());
  const double h = std::max(1, height());
  auto configure = [&](QVornaPlot::QVornaGraphicsAxes* axes) {
    axes->unitsPerPixelX = sceneUnitsPerPixelX;
    axes->unitsPerPixelY = sceneUnitsPerPixelY;
    axes->verticalStretch = verticalZoom;
    axes->aspectRatio = w / h;
  };
  for (int k = 0; k < n; ++k) {
    QVornaPlot::QVornaGraphicsAxesSettings* s = doc->graphicsAxesSettings[k];
    auto* axes = new QVornaPlot::QVornaGraphicsAxes(s, nullptr, &graphicsScene, doc, this);
    axesList.push_back(axes);
    graphicsScene.addItem(axes);
    axes->setFlag(QGraphicsItem::ItemIsSelectable, true);
    axes->setFlag(QGraphicsItem::ItemIsMovable, false);
    axes->setEnabled(true);
    if (k == 0)
      axes->setSelected(true);
    axes->setRect(s->axesRect);
    axes->setPen(Qt::NoPen);
    configure(axes);
    setDefaultAxesFeatures(axes, signalList[size_t(k)].visible, type, visibleSignalCount);
    s->updateAmplitudeRange();
    if (type != QVorna::STARTLE)
      axes->updateAll();
  }
  if (type == QVorna::STARTLE)
    for (auto it = axesList.rbegin(); it != axesList.rend(); ++it)
      (*it)->updateAll();

  timeAxes = new QVornaPlot::QVornaGraphicsAxes(ruler, nullptr, &graphicsScene, doc, this);
  graphicsScene.addItem(timeAxes);
  configure(timeAxes);
  timeAxes->setHideFrame(1);
  timeAxes->setHideBackground(1);
  timeAxes->setHideSignalLabel(1);
  timeAxes->setHideCurves(1);
  timeAxes->setHideYTicks(1);
  timeAxes->setHideXTicks(0);
  timeAxes->setHideXTickLabels(0);
  timeAxes->setHideXLabel(0);
  timeAxes->setHideXAxis(0);
  ruler->updateAmplitudeRange();
  timeAxes->updateAll();

  updateScrollBarRange();
  updateVisibleRange(false);
  refreshScene();
}

void QVornaGraphicsView::updateScrollBarRange() {
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales || !timeScrollBar)
    return;
  const double d = recordingDuration();
  if (!(d > 0.0))
    return; // no first signal: the range stays as it was
  const double w = doc->graphicsScales->tMax - doc->graphicsScales->tMin;
  sliderUpdating = true;
  timeScrollBar->setMaximum(lastScrollCentre(d, w));
  timeScrollBar->setMinimum(int(0.5 * w * 10.0));
  timeScrollBar->setPageStep(int(w * 10.0));
  timeScrollBar->setSingleStep(1);
  sliderUpdating = false;
}

} // namespace QVornaMainWindow
