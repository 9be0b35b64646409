#pragma once
// The main window's artefact editing dialog filled in memory with a small matrix of known values,
// beside the window's EEG view holding one data set of as many sine traces: the start of the
// tests that pick trials and channels on the maps and sort them. The dialog stays hidden, so the
// tests place its map labels themselves.

#include "aemfixture.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "document/qvornadoc.h"
#include "eegsinedata.h"
#include "mainwindow/qvornamain.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaeditaemapproxtab.h"
#include "widgets/qvornaeditaempentab.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "shell/applicationsettings.h"
#include "shell/names.h"
#include "widgets/qvornatrialselect.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtGui/QMouseEvent>

#include <functional>
#include <memory>
#include <numeric>

namespace vornaTest {

class AemDisplayFixture {
public:
  AemDisplayFixture() {
    window = mainWindow();
    dialog = window->editAemDialog.data();
    window->setDataFormat(QVorna::VPD, false);
    window->setAnalysisType(QVorna::ERPERF, false);
  }

  // channels x trials in every block: `value(block, channel, trial)`; every criterion computed
  // with channel-in-trial thresholds `trialThreshold`, channel values `channelValue(criterion,
  // channel)` and a channel threshold of 5; electrode status 1. The maps are drawn onto the
  // labels; the EEG view gets one data set of `channels` traces and `trials` trials.
  void fill(
      int channels, int trials, const std::function<double(int, int, int)>& value,
      double trialThreshold = 10.0,
      const std::function<double(int, int)>& channelValue = [](int, int) { return 1.0; }) {
    QVornaDialogs::QVornaEditAEMDialog& d = *dialog;
    d.channelCount = channels;
    d.trialCount = trials;
    const auto n = static_cast<arma::uword>(channels);
    d.parameterMatrix.set_size(4 * n, static_cast<arma::uword>(trials));
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < channels; ++c)
        for (int t = 0; t < trials; ++t)
          d.parameterMatrix(arma::uword(b) * n + arma::uword(c), arma::uword(t)) = value(b, c, t);
    d.channelOrder.resize(n);
    std::iota(d.channelOrder.begin(), d.channelOrder.end(), 0);
    d.trialOrder.resize(static_cast<std::size_t>(trials));
    std::iota(d.trialOrder.begin(), d.trialOrder.end(), 0);
    d.globalElectrodeStatus.ones(n);
    for (int k = 0; k < QVornaDialogs::QVornaEditAEMDialog::criterionCount; ++k) {
      auto parts = d.criterion(k);
      parts.state->trialThresholds.set_size(n);
      parts.state->trialThresholds.fill(trialThreshold);
      parts.state->channelValues.set_size(n);
      for (int c = 0; c < channels; ++c)
        parts.state->channelValues(arma::uword(c)) = channelValue(k, c);
      parts.state->displayValues = parts.state->channelValues;
      parts.pen->setData(parts.state->displayValues, 0.0, 10.0, 2.0, 5.0, channels, d.channelOrder);
    }
    // The dialog's selector and the criterion labels' figures name the channels alike.
    d.sensorConfig.SensorNames.clear();
    for (int c = 0; c < channels; ++c)
      d.sensorConfig.SensorNames.push_back(
          vornaIo::vornaString(QStringLiteral("S%1").arg(c, 2, 10, QLatin1Char('0'))));
    d.refillChannelSelector();
    d.refillTrialSelector();
    d.updateCriterionPixmaps(false);
    d.updateBadChannels(false);

    // One data set at a time: a test filling twice starts over.
    qDeleteAll(window->doc->dataSets);
    window->doc->dataSets.clear();
    appendSineData(*window, channels);
    window->eegView->setupAfterAnalysis(0, QString(), false, true, false);
    window->doc->sensorConfig.SensorNames = d.sensorConfig.SensorNames;
    // The view's trial numbers as an epoch file would give them; the samples stay the sines.
    QComboBox* numbers = window->eegView->trialSelect->ui.currentTrialCombo;
    const QSignalBlocker blocker(numbers);
    numbers->clear();
    for (int t = 1; t <= trials; ++t)
      numbers->addItem(QString::number(t));
  }

  // Writes a complete artefact-edit set of channels x trials (aemfixture.h) in a scratch folder
  // and starts an interactive edit of it; the error text, empty on success.
  QString startEditingFixture(const std::string& name, int channels, int trials) {
    if (!window->applicationSettings)
      window->applicationSettings = &settings;
    useScratchCoefficientFolders(*window->applicationSettings, "aemdisplay");
    const QString path =
        writeAemSet(scratchFile("aemdisplay", "set"), name, channels, trials).aemPath;
    return dialog->startEditing(path, false, false);
  }

  // Checks or unchecks a criterion without its slot (which would recompute it from the matrix).
  void setChecked(int criterion, bool checked) {
    QAbstractButton* box = dialog->criterion(criterion).check;
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
  }

  // Places a criterion's map label at `topLeft` (dialog coordinates) with `size`.
  void placeMap(int criterion, QPoint topLeft, QSize size) {
    QLabel* map = dialog->criterion(criterion).map;
    map->setFixedSize(size); // the form's minimum height would win otherwise
    map->move(map->parentWidget()->mapFrom(dialog, topLeft));
  }

  // A double click at `at` (dialog coordinates) with `button`.
  void doubleClick(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonDblClick, at, dialog->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &event);
  }
  // The same at a point of a criterion's map label.
  void doubleClickMap(int criterion, QPoint inLabel) {
    doubleClick(QPointF(dialog->criterion(criterion).map->mapTo(dialog, inLabel)));
  }

  // The artefact flag word of file channel c as the EEG view stored it.
  int flags(int c) const { return window->doc->dataSets[0]->dataTraces[std::size_t(c)]->Excluded; }
  // Sets every channel's flag word, to see whether the view was called.
  void markFlags(int word) {
    for (auto* trace : window->doc->dataSets[0]->dataTraces)
      trace->Excluded = word;
  }
  // The trial the EEG view's selector shows (0-based).
  int viewTrial() const {
    return window->eegView->trialSelect->ui.currentTrialCombo->currentIndex();
  }

  // What a map label shows, as an image.
  QImage shown(int criterion) const {
    return dialog->criterion(criterion).map->pixmap().toImage().convertToFormat(
        QImage::Format_ARGB32);
  }

  ApplicationSettings settings; // the window's record where it has none
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaDialogs::QVornaEditAEMDialog* dialog = nullptr;
};

// The crosshair's colour as a map label shows it.
inline bool isCrosshair(QRgb pixel) { return pixel == 0xFF5050FFu; }

// The columns of an image whose every pixel is the crosshair's.
inline std::vector<int> crosshairColumns(const QImage& image) {
  std::vector<int> columns;
  for (int x = 0; x < image.width(); ++x) {
    bool all = image.height() > 0;
    for (int y = 0; y < image.height() && all; ++y)
      all = isCrosshair(image.pixel(x, y));
    if (all)
      columns.push_back(x);
  }
  return columns;
}
// The same for rows.
inline std::vector<int> crosshairRows(const QImage& image) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    bool all = image.width() > 0;
    for (int x = 0; x < image.width() && all; ++x)
      all = isCrosshair(image.pixel(x, y));
    if (all)
      rows.push_back(y);
  }
  return rows;
}

} // namespace vornaTest
