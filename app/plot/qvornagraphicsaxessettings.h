#pragma once
// Records of the graphics view's axes that the document owns: one settings record per shown
// signal plus one for the time ruler, and the scales all of them share (visible time window, time
// ticks, one spectrum scale slot per axes). The graphics view fills them when it builds its scene.

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPen>

#include "plot/graphicstracelevels.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace QVornaMainWindow {
class QVornaDoc;
}

namespace QVornaPlot {

class QVornaGraphicsScales {
public:
  explicit QVornaGraphicsScales(QVornaMainWindow::QVornaDoc* owner = nullptr) : document(owner) {}

  // One zero slot more in every per-axes list.
  void addAxesScale();
  // The time ticks over [tMin, tMax] and the ticks of every spectrum slot with a non-zero span.
  void updateTicks();

  QVornaMainWindow::QVornaDoc* document = nullptr;
  double tMin = 0.0; // visible window, s from the start of the data
  double tMax = 6.0;
  int timeTickCount = 4;
  double timeTickOffset = 0.0; // tMin minus the first tick
  double timeTickStep = 1.0;
  double timePerUnit = 0.0; // s per horizontal scene unit
  int xTickLength = 0;      // five pixels in vertical scene units
  double timeSpan = 6.0;
  int timeFormat = 0; // tick labels: 0 clock time, 1 s, 2 min, 3 h

  // Spectrum x scale of each axes, indexed by signal index.
  QList<double> freqMin;
  QList<double> freqMax;
  QList<int> freqTickCount;
  QList<double> freqTickOffset;
  QList<double> freqTickStep;
  QList<double> freqPerUnit;
  QList<int> freqTickLength;
  QList<double> freqSpan;

  // Min/max levels of the recorded sample columns the axes draw; made again with the scene.
  GraphicsTraceLevels levels;
};

// What an axes reads of the signal it shows, whether a data trace of the document's first data
// set or a results-view signal record.
struct GraphicsSignalSource {
  bool regular = true;
  double rate = 0.0;
  const arma::vec* values = nullptr; // processed column when any processing is on
  const arma::vec* times = nullptr;  // per-sample times of an irregular signal
  const std::vector<int32_t>* overlays = nullptr;
  bool filled = false;
  std::vector<bool> overlayFilled;
  int markerLimit = 0;
  const arma::vec* spectrumX = nullptr; // null for results records
  const arma::vec* spectrumY = nullptr;
  QString name;
  QString unit;
  // Results records: the panel's title and the curve's legend entry (empty for traces).
  QString title;
  QString legend;
  // values are a trace's recorded samples, which only the edit history changes in place (and
  // which may therefore be read through levels).
  bool recorded = false;
};

class QVornaGraphicsAxesSettings {
public:
  QVornaGraphicsAxesSettings(QVornaGraphicsScales* scales, QVornaMainWindow::QVornaDoc* document);
  ~QVornaGraphicsAxesSettings();
  QVornaGraphicsAxesSettings(const QVornaGraphicsAxesSettings&) = delete;
  QVornaGraphicsAxesSettings& operator=(const QVornaGraphicsAxesSettings&) = delete;

  // Window extremes, 10 % margins and amplitude ticks of the shown signal. A range typed into
  // the properties dock (manualRange) is kept as it is.
  void updateAmplitudeRange();
  // Extremes of the signal's samples in the visible window; returns the minimum and writes the
  // maximum. A flat or non-finite window gives the last good pair.
  double windowExtremes(double& maxValue);
  // The signal this record shows (signalIndex of the first data set's traces, or of the first
  // results set's records for the results view); false when there is none.
  bool source(GraphicsSignalSource& out) const;
  // The same for any signal index (overlays read their own sources).
  bool sourceAt(int index, GraphicsSignalSource& out) const;

  QVornaMainWindow::QVornaDoc* document = nullptr;
  int analysisType = 0;
  QRectF axesRect;
  QRectF axesPixelRect;
  QRectF plotRect;
  QRectF plotPixelRect;
  QPen curvePen;
  int curvePenStyle = 1;
  int curveLineWidth = 0;
  QString curveColorName;
  QBrush markerBrush;
  int markerShape = 1;
  int markerSize = 3;
  QBrush backgroundBrush;
  QFont signalLabelFont;
  QPen xAxisPen;
  QColor xAxisArrowColor;
  QBrush segmentBrush;
  QPen segmentPen;
  QColor segmentLabelColor;
  QFont segmentLabelFont;
  QList<QPen*> eventPens;            // owned
  QList<QPen*> deactivatedEventPens; // owned
  int eventPenStyle = 2;
  int eventPenWidth = 0;
  QColor startleResponseColor;
  int startleResponseStyle = 1;
  int startleResponseWidth = 0;
  QPen startleResponsePen;
  QBrush startleResponseBrush;
  QColor startleLinkColor;
  int startleLinkStyle = 1;
  int startleLinkWidth = 0;
  QPen startleLinkPen;
  QColor startleLevelColor;
  int startleLevelStyle = 3;
  int startleLevelWidth = 0;
  QPen startleLevelPen;
  QColor startleSecondWindowColor;
  int startleSecondWindowStyle = 3;
  int startleSecondWindowWidth = 0;
  QPen startleSecondWindowPen;
  QColor startleFirstWindowColor;
  int startleFirstWindowStyle = 3;
  int startleFirstWindowWidth = 0;
  QPen startleFirstWindowPen;
  QPen gridPen;
  QColor gridColor;
  QFont tickLabelFont;
  QPen framePen;
  QColor frameColor;
  double yMin = 0.0;
  double yMax = 1.0;
  int yTickCount = 4;
  double yFirstTick = 0.0;
  double yTickOffset = 0.0;
  double yTickStep = 0.25;
  double yTickRange = 1.0;
  QString yLabelText;
  double amplitudeSpan = 1.0;
  double amplitudePerUnit = 0.0;
  float yTickLength = 0.0F;
  int manualRange = 0;
  QVornaGraphicsScales* scales = nullptr; // shared, owned by the document
  int firstVisibleIndex = 0;
  int lastVisibleIndex = 0;
  int maxIndex = -1;
  double windowMax = 1.0;
  int minIndex = -1;
  double windowMin = 0.0;
  double lastGoodMin = 0.0;
  double lastGoodMax = 1.0;
  int dataOwner = 0;
  int hideGrid = 0;
  int hideBackground = 0;
  int hideFrame = 0;
  int hideXAxis = 0;
  int hideYAxis = 0;
  int hideXTicks = 0;
  int hideYTicks = 0;
  int hideXTickLabels = 0;
  int hideYTickLabels = 0;
  int hideXLabel = 0;
  int hideYLabel = 0;
  int hideCurves = 0;
  int hideSignalLabel = 0;
  int hideMarkers = 0;
  int hideEvents = 0;
  int hideSegments = 0;
  int timeDomain = 1;
  int signalIndex = -1;
  int heightWeight = 1;

private:
  void setAmplitudeTicks();
  // The window search over samples with their own times; false when it found nothing usable.
  bool searchTimedWindow(const arma::vec& values, const arma::vec& times, double from, double to,
                         double& mn, double& mx, bool keepIndices);
};

} // namespace QVornaPlot
