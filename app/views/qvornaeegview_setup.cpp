// The EEG view after an analysis: the data set's pens, the channel labels and sensor files, the
// panels and their set-up records, and the automatic panel size.
#include "views/qvornaeegview.h"

#include "analysis/ocularsensors.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/importsignalsselection.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornasensorconfigeditor.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/eegviewstudyvalues.h"
#include "views/qvornaeegviewboxes.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biosemiheader.h"
#include "formats/neuroscanheader.h"
#include "formats/rawegisheader.h"
#include "formats/waveletheader.h"
#include <QtCore/QFileInfo>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QSpinBox>

#include <cstring>

namespace QVornaMainWindow {

QString individualSensorFilePath(const QString& dataPath) {
  // Only the file name is searched: a folder such as "x.atlas" must not cut the path.
  const qsizetype nameStart = dataPath.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype pos = dataPath.indexOf(QLatin1String(".at"), nameStart, Qt::CaseInsensitive);
  if (pos < 0)
    return {};
  return dataPath.left(pos) + QStringLiteral(".pmg");
}

namespace {

// What a fresh study dialog holds, read by the panels until the dialog is built; never written.
struct StudyValuesUntilBuilt {
  int xTickLocation = 0;
  int yTickLocation = 0;
  int yAxisArrowType = 0;
  int xAxisArrowType = 0;
  int groupIntegrationMode = 0;
};

StudyValuesUntilBuilt& studyValuesUntilBuilt() {
  static StudyValuesUntilBuilt values;
  return values;
}

} // namespace

void takeStudyDialogValues(QVornaEEGView& view, QVornaDialogs::QVornaConfigureStudyDialog& dialog) {
  StudyValuesUntilBuilt& fresh = studyValuesUntilBuilt();
  const auto retarget = [&](QVornaEEGViewAxes& axes) {
    const auto take = [](int*& pointer, int* from, int* to) {
      if (pointer == from)
        pointer = to;
    };
    take(axes.xTickLocation, &fresh.xTickLocation, &dialog.xTickLocation);
    take(axes.yTickLocation, &fresh.yTickLocation, &dialog.yTickLocation);
    take(axes.yArrowType, &fresh.yAxisArrowType, &dialog.yAxisArrowType);
    take(axes.xArrowType, &fresh.xAxisArrowType, &dialog.xAxisArrowType);
    take(axes.groupIntegrationMode, &fresh.groupIntegrationMode, &dialog.groupIntegrationMode);
  };
  for (QVornaEEGViewAxes& axes : view.channelAxes)
    retarget(axes);
  for (QVornaEEGViewAxes& axes : view.groupAxes)
    retarget(axes);
  retarget(view.timeStrip);
  retarget(view.artefactStrip);
  if (view.globalPowerAxes)
    retarget(*view.globalPowerAxes);
  if (view.globalPowerBox)
    retarget(view.globalPowerBox->gpAxes);
}

namespace {

// The labels of the recording's signals that carry samples, in file order, trimmed.
QStringList recordingLabels(const vornaFileTypes::vornaBiosemiHeader& header) {
  QStringList labels;
  for (std::size_t i = 0; i < header.labels.size(); ++i)
    if (!header.isAnnotationSignal(int(i)))
      labels.append(header.labels[i].toQString().trimmed());
  return labels;
}

// Component c becomes c - 19 from 21 on: the dark pen of a data set.
QColor darkColour(const QColor& c) {
  const auto dark = [](int v) { return v < 21 ? v : v - 19; };
  return QColor(dark(c.red()), dark(c.green()), dark(c.blue()));
}

// Sets entry `index`, growing the list with default entries up to it.
template <typename T> void putAt(QList<T>& list, int index, const T& value) {
  while (list.size() <= index)
    list.append(T());
  list[index] = value;
}

void putPenAt(QList<QPen*>& list, int index, const QPen& pen) {
  while (list.size() <= index)
    list.append(nullptr);
  if (list[index])
    *list[index] = pen;
  else
    list[index] = new QPen(pen);
}

} // namespace

void QVornaEEGView::addDataSetPens(int index, bool greyPen) {
  if (!navigator || index < 0)
    return;
  // The palette names 22 colours; later data sets take grey rather than a wrapped colour that
  // would look like an earlier one.
  const QString name = colorNames.value(index, QStringLiteral("gray"));
  const QColor colour = greyPen ? QColor(125, 125, 125) : QColor::fromString(name);
  const QColor dark = darkColour(colour);
  // The entries sit at the data set's index: a data set set up again (a workspace read makes its
  // entries before the views take the data sets) replaces its entries rather than adding more.
  putAt(navigator->dataSetLineWidths, index, 0);
  putAt(navigator->dataSetLineStyles, index, int(Qt::SolidLine));
  putAt(navigator->dataSetColors, index, colour);
  putAt(navigator->dataSetColorNames, index, name);
  putAt(navigator->dataSetDarkColors, index, dark);
  putPenAt(navigator->dataSetPens, index,
           QPen(QBrush(colour), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  putPenAt(navigator->dataSetDarkPens, index,
           QPen(QBrush(dark), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
}

int QVornaEEGView::deduceSensorConfigName() {
  if (!document || !mainWindow)
    return 0;
  vornaData::vornaDataSet* ds = document->dataSets.value(0, nullptr);
  if (!ds)
    return 0;
  if (mainWindow->currentSensorFormat() == 0) {
    const QString path = ds->filePath.toQString();
    const QString sensorFile = individualSensorFilePath(path);
    if (sensorFile.isEmpty()) {
      QVornaUi::showMessage(
          nullptr, QMessageBox::Warning, tr("Individual sensor configuration"),
          QStringLiteral("Failed to deduce individual sensor configuration name from "
                         "filename: \n") +
              path + QStringLiteral(" \n") + QStringLiteral("Check correct file naming!"));
      return 0;
    }
    individualSensorFile = sensorFile;
    QString copy = individualSensorFile;
    individualSensorFileName = splitFilePath(sensorFolder, copy);
    float radius = 0.0F;
    bool importCancelled = false;
    importMegSensorGeometry(radius, sensorPositions, megSensorFlags, importCancelled,
                            individualSensorFile);
    if (importCancelled)
      return 0;
    if (sensorConfigEditor)
      sensorConfigEditor->ui.CurrentFileEdit->clear();
    if (megSensorConfigEditor)
      megSensorConfigEditor->ui.CurrentMEGFileEdit->setText(individualSensorFileName);
  }
  vornaData::vornaSensorConfig& config = document->sensorConfig;
  if (config.SourceFileName.toQString().isEmpty()) {
    const int format = mainWindow->currentDataFormat();
    int channelCount = -1;
    channelLabels->clear();
    if (format == QVorna::BDF && ds->biosemiHeader) {
      *channelLabels = recordingLabels(*ds->biosemiHeader);
    } else if (format == QVorna::CNT && ds->neuroscanHeader) {
      for (const auto& channel : ds->neuroscanHeader->channelHeaders)
        channelLabels->append(
            QString::fromLatin1(channel.label, qsizetype(strnlen(channel.label, 10))).trimmed());
    } else if (format == QVorna::EGI && ds->rawEgisHeader) {
      channelCount = ds->rawEgisHeader->channelCount;
      for (int i = 1; i <= channelCount; ++i)
        channelLabels->append(QString::number(i));
    } else {
      for (size_t i = 1; i <= ds->dataTraces.size(); ++i)
        channelLabels->append(QString::number(i));
      config.SensorNames = vornaIo::vornaStringList(QList<QString>(*channelLabels));
      if (navigator)
        navigator->setComboBoxItems(*channelLabels);
      return 0;
    }
    config.SensorNames = vornaIo::vornaStringList(QList<QString>(*channelLabels));
    config.NSensors = channelCount >= 0 ? channelCount : int(channelLabels->size());
    std::vector<int> indices;
    for (const ImportSignalsChannel& chosen : mainWindow->currentImportSelection.channels)
      indices.push_back(chosen.channel);
    if (!indices.empty()) {
      try {
        config = config.getSubSet(indices);
      } catch (const std::exception& e) {
        // Names without positions: keep the chosen names in order.
        qCWarning(logCategory()) << "sensor subset:" << e.what();
        QList<QString> names;
        for (int i : indices)
          if (i >= 0 && i < channelLabels->size())
            names.push_back((*channelLabels)[i]);
        config.SensorNames = vornaIo::vornaStringList(names);
      }
    }
    *channelLabels = toQStringList(config.SensorNames);
    if (navigator)
      navigator->setComboBoxItems(*channelLabels);
    return 0;
  }
  if (config.SensorPosSpher.n_rows == 0 || config.SensorPosSpher.n_cols < 3)
    return 0;
  // The panels carry the recording's own labels: where the configuration names a sensor the
  // recording calls otherwise at the same place (EXG2 recorded as REOG), the recording's label
  // takes the configured sensor's place, with its position and marking. Only for viewing: the
  // stages of an ERP/ERF job look the configured names up themselves.
  if (mainWindow->currentDataFormat() == QVorna::BDF &&
      mainWindow->currentAnalysisType() == QVorna::VIEWRAW && ds->biosemiHeader) {
    const QStringList adopted =
        QVornaOcular::adoptRecordingLabels(config, recordingLabels(*ds->biosemiHeader));
    if (!adopted.isEmpty())
      qCDebug(logCategory()) << "sensor names from the recording:" << adopted;
  }
  sensorPositions = config.SensorPosSpher;
  *channelLabels = toQStringList(config.SensorNames);
  if (navigator)
    navigator->setComboBoxItems(*channelLabels);
  return 1;
}

QVornaEEGViewAxesSetup QVornaEEGView::panelSetup(int type, int channel, QPointF* centre,
                                                 int* height, float* textScale) {
  QVornaEEGViewAxesSetup s;
  s.type = type;
  s.canvasLeft = &canvasLeft;
  s.canvasBottom = &canvasBottom;
  s.canvasWidth = &canvasWidth;
  s.canvasHeight = &canvasHeight;
  s.channelIndex = channel;
  s.paintRecord = &paintRecord;
  s.tracePyramids = tracePyramids.get();
  s.panelWidth = &panelWidth;
  s.panelHeight = height;
  s.centre = centre;
  s.channelGrouper = channelGrouper;
  s.mainWindow = mainWindow;
  s.intervalManager = intervalManager;
  if (intervalManager) {
    // The interval manager's members stay at their addresses for its lifetime.
    s.visibleIntervals = intervalManager->VisibleIntervals;
    s.stepCount = &intervalManager->NViewIntervals;
    s.stepLength = &intervalManager->IntervalLength;
    s.stepStart = &intervalManager->MinTime3d;
  }
  s.document = document;
  s.navigator = navigator;
  s.channelLabelRects = sensorLabelRects.get();
  s.trialLabelRects = trialLabelRects.get();
  s.verticalZoom = &verticalZoom;
  s.textScale = textScale;
  s.printScale = &printScale;
  s.widgetWidth = &widgetWidth;
  s.widgetHeight = &widgetHeight;
  s.trialCount = &visiblePointCount;
  // Where the ticks go and which axis lines end in arrows: the study dialog's axes pages (a fresh
  // dialog's values until it is built).
  if (QVornaDialogs::QVornaConfigureStudyDialog* study = configureStudyDialog.ifBuilt()) {
    s.xTickLocation = &study->xTickLocation;
    s.yTickLocation = &study->yTickLocation;
    s.yArrowType = &study->yAxisArrowType;
    s.xArrowType = &study->xAxisArrowType;
  } else if (!configureStudyDialog.isNull()) {
    StudyValuesUntilBuilt& fresh = studyValuesUntilBuilt();
    s.xTickLocation = &fresh.xTickLocation;
    s.yTickLocation = &fresh.yTickLocation;
    s.yArrowType = &fresh.yAxisArrowType;
    s.xArrowType = &fresh.xAxisArrowType;
  }
  if (document) {
    s.dataSets = &document->dataSets;
    s.channelNames = &document->sensorConfig.SensorNames;
  }
  QVornaDockWidgets::QVornaNavigator* n = navigator;
  if (!n)
    return s;
  using Ticks = QVornaDockWidgets::QVornaNavigator::QVornaTickRecord;
  Ticks& x = type == QVornaEEGViewAxes::TimeStrip ? n->rawWindowTimeTicks : n->viewTimeTicks;
  Ticks& y = type == QVornaEEGViewAxes::ChannelWavelet ? n->viewFreqTicks : n->viewAmpTicks;
  s.xTickCount = &x.count;
  s.xTickOffset = &x.firstOffset;
  s.xTickStep = &x.step;
  s.xTickFirstValue = &x.axisStart;
  s.xTickLower = &x.lower;
  s.yTickCount = &y.count;
  s.yTickOffset = &y.firstOffset;
  s.yTickStep = &y.step;
  s.yTickFirstValue = &y.axisStart;
  s.yTickRange = &y.span;
  s.gridPen = n->AxesGridPen.get();
  s.framePen = n->AxesFramePen.get();
  s.axisPen = n->AxesAxesPen.get();
  s.cursorPen = n->AxesCursorPen.get();
  s.triggerPen = n->AxesTriggerPen.get();
  s.channelLabelPen = n->AxesTitleFontPen.get();
  s.tickPen = n->AxesTickPen.get();
  s.tickLabelPen = n->AxesTickCaptionFontPen.get();
  s.highlightPen = n->blackDotPen.get();
  s.tickLabelFont = n->AxesTickCaptionFont.get();
  s.labelFont = n->AxesTitleFont.get();
  s.backgroundBrush = n->AxesBackGroundBrush.get();
  s.baselineBrush = n->AxesBaselineBrush.get();
  s.arrowBrush = n->greyBrush.get();
  s.baselineStart = &n->MinBaseline;
  s.baselineEnd = &n->MaxBaseline;
  s.timeStart = &n->MinTime;
  s.timeEnd = &n->MaxTime;
  s.cursorPoint = &n->CursorPoint;
  s.triggerPoint = &n->TriggerPoint;
  s.amplitudeMin = &n->MinAmp;
  s.amplitudeMax = &n->MaxAmp;
  s.frequencyMin = &n->MinFreq;
  s.frequencyMax = &n->MaxFreq;
  s.tickLabelWidth = &n->tickLabelWidth;
  s.tickLabelHeight = &n->tickLabelFontSize;
  s.channelLabelWidth = &n->titleFontSize;
  s.channelLabelHeight = &n->titleFontFactor;
  s.baselineOffset = &n->visibleBaselineStart;
  s.baselineLength = &n->visibleBaselineLength;
  s.polarity = &n->polarityInverted;
  s.groupScale = &n->viewScaleFactor;
  s.trialMode = &n->segmentSeparator;
  // The trial-parameter histograms' ranges.
  s.channelMatrixXMin = &n->channelMatrixXMin;
  s.channelMatrixXMax = &n->channelMatrixXMax;
  s.channelMatrixYMin = &n->channelMatrixYMin;
  s.channelMatrixYMax = &n->channelMatrixYMax;
  s.globalMatrixXMin = &n->globalMatrixXMin;
  s.globalMatrixXMax = &n->globalMatrixXMax;
  s.globalMatrixYMin = &n->globalMatrixYMin;
  s.globalMatrixYMax = &n->globalMatrixYMax;
  if (type == QVornaEEGViewAxes::ArtefactStrip) {
    s.rasterBrushes = &n->colorTableBrushes;
    s.rasterPens = &n->colorTablePens;
  }
  return s;
}

QVornaEEGViewAxesSetup QVornaEEGView::groupAxesSetup(int group) {
  QVornaEEGViewAxesSetup s = panelSetup(QVornaEEGViewAxes::ChannelGroup, group,
                                        &groupCentres[group], &panelHeight, &labelScale);
  s.channelNames = &groupLabels;
  if (QVornaDialogs::QVornaConfigureStudyDialog* study = configureStudyDialog.ifBuilt())
    s.groupIntegrationMode = &study->groupIntegrationMode;
  else if (!configureStudyDialog.isNull())
    s.groupIntegrationMode = &studyValuesUntilBuilt().groupIntegrationMode;
  return s;
}

void QVornaEEGView::bindAxesToNavigator() {
  axesBoundToNavigator = true;
  if (!globalPowerAxes)
    return;
  // The enlarged global-power panel: a 680-unit canvas with the 340-unit panel at its centre.
  QVornaEEGViewAxesSetup s = panelSetup(QVornaEEGViewAxes::GlobalPower, -1, &globalPowerCentre,
                                        &globalPowerPanelSize[1], &labelScale);
  if (navigator) {
    s.amplitudeMin = &navigator->MinAmpGP;
    s.amplitudeMax = &navigator->MaxAmpGP;
    s.yTickCount = &navigator->viewGPTicks.count;
    s.yTickOffset = &navigator->viewGPTicks.firstOffset;
    s.yTickStep = &navigator->viewGPTicks.step;
    s.yTickFirstValue = &navigator->viewGPTicks.axisStart;
    s.yTickRange = &navigator->viewGPTicks.span;
  }
  // Wavelet data show their global power as a colour image.
  const vornaData::vornaDataSet* first =
      document && !document->dataSets.isEmpty() ? document->dataSets.first() : nullptr;
  if (first && (first->fileFormat == 15 || first->fileFormat == 16))
    s.type = QVornaEEGViewAxes::GlobalPowerWavelet;
  // The box's miniature panel: the same settings on its own 340-unit canvas.
  if (globalPowerBox)
    globalPowerBox->bindToNavigator(s);
  s.canvasLeft = &globalPowerCanvas[0];
  s.canvasBottom = &globalPowerCanvas[1];
  s.canvasWidth = &globalPowerCanvas[2];
  s.canvasHeight = &globalPowerCanvas[3];
  s.panelWidth = &globalPowerPanelSize[0];
  s.channelNames = &globalPowerNames;
  s.printScale = &globalPowerPrintScale;
  globalPowerAxes->configure(s);
}

bool QVornaEEGView::panelsOverlapAt(int width, int height) {
  const int oldWidth = panelWidth;
  const int oldHeight = panelHeight;
  panelWidth = width;
  panelHeight = height;
  for (QVornaEEGViewAxes& axes : channelAxes)
    axes.updateGeometry();
  // The panels' rectangles from their centres and the size, so that panels whose amplitude or
  // time range is not set yet (no plot rectangle) still count.
  const auto rectOf = [&](const QVornaEEGViewAxes& axes) {
    if (!axes.configured || !axes.centre || !axes.canvasWidth || !axes.canvasHeight)
      return QRectF();
    const double zoom = axes.verticalZoom ? static_cast<double>(*axes.verticalZoom) : 1.0;
    const double w = static_cast<double>(width);
    const double h = static_cast<double>(height) * zoom;
    return QRectF(static_cast<double>(*axes.canvasWidth) * axes.centre->x() - w / 2.0,
                  static_cast<double>(*axes.canvasHeight) * axes.centre->y() - h / 2.0, w, h);
  };
  bool overlap = false;
  for (int i = 0; i < channelAxes.size() && !overlap; ++i) {
    const QRectF a = rectOf(channelAxes[i]);
    if (!(a.width() > 0 && a.height() > 0))
      continue;
    for (int j = i + 1; j < channelAxes.size(); ++j) {
      const QRectF b = rectOf(channelAxes[j]);
      if (b.width() > 0 && b.height() > 0 && a.intersects(b)) {
        overlap = true;
        break;
      }
    }
  }
  panelWidth = oldWidth;
  panelHeight = oldHeight;
  return overlap;
}

QSize fitPanelSize(int width, int height, const PanelSizeLimits& limits,
                   const std::function<bool(int, int)>& overlapAt) {
  const auto clampW = [&](long long v) {
    return int(std::max<long long>(std::min<long long>(v, limits.widthMax), limits.widthMin));
  };
  const auto clampH = [&](long long v) {
    return int(std::max<long long>(std::min<long long>(v, limits.heightMax), limits.heightMin));
  };
  const auto fits = [&](long long k, int sign) {
    return !overlapAt(clampW(width + sign * 10 * k), clampH(height + sign * 10 * k));
  };
  if (overlapAt(width, height)) {
    // Too large: shrink by doubling steps until a size fits, then find the smallest step.
    long long u = 1;
    bool found = false;
    for (int tries = 0; tries < 11; ++tries) {
      const int w = clampW(width - 10 * u);
      const int h = clampH(height - 10 * u);
      if (!overlapAt(w, h)) {
        found = true;
        break;
      }
      if (w == limits.widthMin && h == limits.heightMin)
        break;
      u *= 2;
    }
    if (!found) {
      const auto fallback = [](int lo, int hi) {
        return lo + 20 < hi ? lo + 20 : (lo < hi ? hi : lo);
      };
      return {fallback(limits.widthMin, limits.widthMax),
              fallback(limits.heightMin, limits.heightMax)};
    }
    long long lo = 0;
    long long hi = u; // fits at hi, not at lo
    while (hi - lo > 1) {
      const long long mid = (lo + hi) / 2;
      (fits(mid, -1) ? hi : lo) = mid;
    }
    return {clampW(width - 10 * hi - 20), clampH(height - 10 * hi - 20)};
  }
  // Room to grow: widen by doubling steps until the panels touch, then find the first step.
  long long u = 1;
  bool touched = false;
  for (int tries = 0; tries < 11; ++tries) {
    const int w = clampW(width + 10 * u);
    const int h = clampH(height + 10 * u);
    if (overlapAt(w, h)) {
      touched = true;
      break;
    }
    if (w == limits.widthMax && h == limits.heightMax)
      break;
    u *= 2;
  }
  if (!touched)
    return {std::max(limits.widthMax - 20, limits.widthMin),
            std::max(limits.heightMax - 20, limits.heightMin)};
  long long lo = 0; // fits at lo, overlaps at hi
  long long hi = u;
  while (hi - lo > 1) {
    const long long mid = (lo + hi) / 2;
    (fits(mid, +1) ? lo : hi) = mid;
  }
  const long long k = std::max<long long>(hi - 2, 0);
  return {clampW(width + 10 * k), clampH(height + 10 * k)};
}

void QVornaEEGView::setupAfterAnalysis(int index, const QString& name, bool restoreMapRequest,
                                       bool flag, bool greyPen) {
  Q_UNUSED(name);
  Q_UNUSED(flag);
  shownDataSetIndices << index;
  if (!document || !mainWindow)
    return;
  const int analysis = mainWindow->currentAnalysisType();
  // The mapper stays off while the view is rebuilt; it comes back at the end for averages.
  const bool mapperWasActive = mainWindow->isActionChecked(QStringLiteral("ActivateMapper"));
  if (mapperWasActive)
    mainWindow->setActionCheck(QStringLiteral("ActivateMapper"), false, true);
  mainWindow->toolDeactivateMapper();
  QVornaDockWidgets::QVornaGLViewer* viewer = mainWindow->glViewer;
  QVornaDockWidgets::QVornaIntervalManager* intervals = intervalManager;

  vornaData::vornaDataSet* first = document->dataSets.value(0, nullptr);
  vornaData::vornaDataSet* ds = document->dataSets.value(index, nullptr);
  const int format = ds ? int(ds->fileFormat) : -1;
  if (viewer && (format == 10 || format == 11 || format == 12 || format == 18))
    viewer->resizeDataSetLists(index + 1);
  // New data: the map starts at the intervals again until the cursor or a selection moves it.
  if (viewer && index == 0)
    viewer->m_sampleSpan = {};
  addDataSetPens(index, greyPen);
  dataSetNames.append(colorNames.value(index));
  if (!first || !ds)
    return;
  // Before the set-up's first repaint, which would otherwise build the levels of a long page
  // while the window waits; again at the end for samples the set-up changed.
  prepareTracePyramids(index);
  // Column 0 the projected radius, column 1 the angle: what the projected arrangement places by.
  sensorPositions = document->sensorConfig.SensorPosSpher;
  if (viewer)
    viewer->setSensorConfiguration(sensorPositions, int(sensorPositions.n_rows), 2,
                                   document->sensorConfig.SourceFilePath.toQString());
  if (sensorConfigEditor)
    sensorConfigEditor->setSensorConfiguration(
        vornaData::vornaSensorConfig(document->sensorConfig));
  panelDragEnabled = deduceSensorConfigName() != 0;
  // Channels with sensor positions can be mapped on the head: the 3D controls follow.
  mappingReady = panelDragEnabled;
  if (viewer && !panelDragEnabled)
    viewer->clearDataSetLists();
  const int n = currentChannelCount();
  // Every panel needs a name: a configuration that names fewer sensors than there are channels
  // (or none) is completed from the traces' own names.
  vornaIo::vornaStringList& names = document->sensorConfig.SensorNames;
  if (index == 0 && int(names.size()) < n) {
    qCWarning(logCategory()) << "sensor names:" << names.size() << "for" << n
                             << "channels; the traces' names are used";
    QList<QString> traceNames;
    for (int i = 0; i < n && i < int(first->dataTraces.size()); ++i) {
      const vornaData::vornaDataTrace* trace = first->dataTraces[size_t(i)];
      const QString label = trace ? trace->Name.toQString().trimmed() : QString();
      traceNames << (label.isEmpty() ? QString::number(i + 1) : label);
    }
    names = vornaIo::vornaStringList(traceNames);
    *channelLabels = traceNames;
    if (navigator)
      navigator->setComboBoxItems(*channelLabels);
  }
  const bool wavelet = first->fileFormat == 15 || first->fileFormat == 16;
  if (index == 0) {
    // New data start at their first sample. A window the view held into an earlier recording
    // would otherwise shift every time box, the baseline and the time axes by its start (only
    // the stacked arrangement sets the window again).
    firstVisiblePoint = 0;
    // Nor does a sensor chosen there stay the current one.
    currentPanel = -1;
    panelCentres = QList<QPointF>(n, QPointF(0, 0));
    stripCentres.resize(2); // in place: the strips keep pointing at its two entries
    stripCentres[0] = stripCentres[1] = QPointF(0, 0);
    channelAxes.resize(n);
    sensorLabelRects->clear();
    arrangeAxes();
    for (int i = 0; i < n; ++i) {
      sensorLabelRects->append(QRectF());
      channelAxes[i].configure(
          panelSetup(wavelet ? QVornaEEGViewAxes::ChannelWavelet : QVornaEEGViewAxes::Channel, i,
                     &panelCentres[i], &panelHeight, &labelScale));
    }
    timeStrip.configure(panelSetup(QVornaEEGViewAxes::TimeStrip, 0, &stripCentres[0],
                                   &timeStripHeight, &timeLabelScale));
    artefactStrip.configure(panelSetup(QVornaEEGViewAxes::ArtefactStrip, 0, &stripCentres[1],
                                       &artefactStripHeight, &labelScale));
    artefactStrip.rasterSuppressed = !first->hasMarker;
    if (globalPowerAxes)
      globalPowerAxes->type =
          wavelet ? QVornaEEGViewAxes::GlobalPowerWavelet : QVornaEEGViewAxes::GlobalPower;
    if (navigator && !wavelet && !first->dataTraces.empty() && first->dataTraces.front()) {
      const vornaData::vornaDataTrace& trace = *first->dataTraces.front();
      const int s = static_cast<int>(trace.sampleCount());
      navigator->setNavigationParameters(float(trace.SampleRate), int(first->dataTraces.size()), s,
                                         1, s, 1, 1, 1, s, -1, -1.0, -1.0, -1.0);
    } else if (navigator && wavelet && first->waveletHeader) {
      const vornaFileTypes::vornaWaveletHeader& h = *first->waveletHeader;
      const int p = static_cast<int>(h.NPoints);
      navigator->setNavigationParameters(h.SampRate, int(h.NChan), p, 1, p, 1, int(h.TrigPoint),
                                         int(h.TrigPoint), 1, int(h.NFrequ), h.StartF0, h.EndF0,
                                         h.DeltaF0);
    }
    if (mainWindow->calculateDialog)
      mainWindow->calculateDialog->sampleRate =
          wavelet ? (first->waveletHeader ? double(first->waveletHeader->SampRate) : 0.0)
                  : (first->dataTraces.empty() || !first->dataTraces.front()
                         ? 0.0
                         : double(first->dataTraces.front()->SampleRate));
    if (navigator)
      navigator->OnPtsMsecButton(true);
    if (intervals) {
      intervals->OnCreateIntervalFile(false, false);
      intervals->OnSetIntervalFile();
      intervals->layoutControls();
    }
  } else if (intervals) {
    intervals->updateViewMatrices(index);
    intervals->OnCreateIntervalFile(true, false);
    intervals->OnSetIntervalFile();
  }
  if (navigator) {
    navigator->updateLayout();
    navigator->updateDataInfo();
  }
  // The maps wait until the baseline is in place.
  const bool averages = analysis == QVorna::VIEWEPOCH || analysis == QVorna::VIEWAVERAGE;
  if (viewer && averages)
    viewer->interpolationSuspended = true;
  if (navigator) {
    navigator->refreshBaseline();
    navigator->updateScalesAndOverview();
  }
  if (viewer && averages)
    viewer->interpolationSuspended = false;
  mainWindow->updateDataActions();

  if (index == 0 &&
      (analysis == QVorna::VIEWEPOCH || analysis == QVorna::VIEWAVERAGE ||
       analysis == QVorna::VIEWWAVELET) &&
      !channelAxes.isEmpty()) {
    for (QVornaEEGViewAxes& axes : channelAxes)
      axes.updateGeometry();
    // The study configuration's spin boxes count steps of 10 units.
    PanelSizeLimits limits;
    QVornaDialogs::QVornaConfigureStudyDialog* study = mainWindow->configureStudyDialog;
    if (study && study->axesWidthSpin && study->axesHeightSpin)
      limits = {10 * study->axesWidthSpin->minimum(), 10 * study->axesWidthSpin->maximum(),
                10 * study->axesHeightSpin->minimum(), 10 * study->axesHeightSpin->maximum()};
    const QSize size = fitPanelSize(panelWidth, panelHeight, limits,
                                    [this](int w, int h) { return panelsOverlapAt(w, h); });
    panelWidth = size.width();
    panelHeight = size.height();
    if (study && study->axesWidthSpin && study->axesHeightSpin) {
      // Without their slots, which would round the size to whole steps.
      const QSignalBlocker blockWidth(study->axesWidthSpin);
      const QSignalBlocker blockHeight(study->axesHeightSpin);
      study->axesWidthSpin->setValue(panelWidth / 10);
      study->axesHeightSpin->setValue(panelHeight / 10);
    }
    for (QVornaEEGViewAxes& axes : channelAxes)
      axes.updateGeometry();
  }
  if (averages) {
    if (mapperWasActive) {
      mainWindow->toolActivateMapper();
      mainWindow->setActionCheck(QStringLiteral("ActivateMapper"), true, true);
      if (viewer)
        viewer->interpolationRequested = true;
    } else if (viewer) {
      viewer->interpolationRequested = restoreMapRequest;
    }
  }
  axesArranged = true;
  hasData = true;
  // The trial selector after epoch files; the data-set names in their pens.
  const int fileFormat = int(ds->fileFormat);
  if (fileFormat == 10 || fileFormat == 11 || fileFormat == 12)
    resetTrialSelector();
  if (labelBox)
    labelBox->fillLabels();
  if (navigator)
    navigator->update();
  prepareTracePyramids(index);
}

} // namespace QVornaMainWindow
