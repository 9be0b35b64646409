// The import-signals dialog: set-up per file, the data-section and sensor-configuration controls
// and the selection it answers with. The channel table's roles are in
// qvornaimportsignalsdialog_roles.cpp.
#include "dialogs/qvornaimportsignalsdialog.h"

#include "core/vornadebug.h"
#include "core/vornastringlist.h"
#include "data/sensorconfigfiles.h"
#include "dialogs/dialoggeometry.h"
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/conversions.h"
#include "shell/dialogfont.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "widgets/numberentry.h"
#include "widgets/qvornaimportsignalstableview.h"
#include "widgets/qvornasignalroledelegate.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QButtonGroup>

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaDialogs {

namespace {

// Section bounds typed by the user: "." or "," as the decimal separator, as in the number boxes,
// on every machine; empty or no number is 0.
double secondsIn(const QLineEdit* edit) { return QVornaWidgets::typedNumber(edit->text()); }

// Seconds as the bounds' fields and the data section's line show them: the user's locale.
QString shownSeconds(double seconds) { return QVornaWidgets::shownNumber(seconds, 2, 'f'); }

} // namespace

QVornaImportSignalsDialog::QVornaImportSignalsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  // The icon column keeps the icon's width; the header texts take the rest.
  gridLayout->setColumnStretch(1, 1);
  // Section bounds of a day-long recording ("86400.00") show whole.
  for (QLineEdit* edit :
       {loadFromSecEdit, loadToSecEdit, loadFromSecEditPredefined, loadToSecEditPredefined})
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 12);
  // The segment's bounds stand under its radio's text: on the radio's line they would squeeze
  // its text at the dialog's width.
  segmentBoundsRow->setContentsMargins(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth,
                                                            nullptr, loadPredefinedSegmentRadio) +
                                           style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing,
                                                                nullptr,
                                                                loadPredefinedSegmentRadio),
                                       0, 0, 0);
  connect(displaySensorNamesFromDataFileRadio, &QRadioButton::toggled, this,
          &QVornaImportSignalsDialog::OnDisplaySensorNamesFromDataFile);
  connect(displaySensorNamesFromConfiguration, &QRadioButton::toggled, this,
          &QVornaImportSignalsDialog::OnDisplaySensorNamesFromConfiguration);

  // Made once: the dialog is reused for every file.
  connect(okButton, &QPushButton::clicked, this, &QVornaImportSignalsDialog::OnOk);
  connect(cancelButton, &QPushButton::clicked, this, &QVornaImportSignalsDialog::OnCancel);
  connect(loadEntireFileRadio, &QRadioButton::toggled, this,
          &QVornaImportSignalsDialog::OnLoadEntireFileRadio);
  connect(loadSectionFromSecondtoSecondRadio, &QRadioButton::toggled, this,
          &QVornaImportSignalsDialog::OnLoadSectionFromSecondtoSecondRadio);
  connect(loadPredefinedSegmentRadio, &QRadioButton::toggled, this,
          &QVornaImportSignalsDialog::OnLoadPredefinedSegmentRadio);
  connect(predefinedSegmentsCombo, &QComboBox::activated, this,
          &QVornaImportSignalsDialog::OnPredefinedSegmentChanged);
  connect(loadAllChannelsRadio, &QRadioButton::toggled, this,
          &QVornaImportSignalsDialog::OnLoadAllChannelsRadio);
  connect(loadSelectedChannelsRadio, &QRadioButton::toggled, this,
          &QVornaImportSignalsDialog::OnLoadSelectedChannelsRadio);
  connect(pushButtonSensorConfiguration, &QPushButton::clicked, this,
          &QVornaImportSignalsDialog::OnBrowseSensorConfiguration);
  connect(selectAllChannelsButton, &QPushButton::clicked, this,
          &QVornaImportSignalsDialog::OnSelectAllChannels);
  connect(deselectAllChannelsButton, &QPushButton::clicked, this,
          &QVornaImportSignalsDialog::OnDeselectAllChannels);
  connect(channelView, &QAbstractItemView::clicked, this,
          &QVornaImportSignalsDialog::OnChannelTableCellClicked);
  channelRadios = new QButtonGroup(this);
  channelRadios->setExclusive(true);
  channelRadios->addButton(loadAllChannelsRadio);
  channelRadios->addButton(loadSelectedChannelsRadio);
}

QVornaImportSignalsDialog::~QVornaImportSignalsDialog() = default;

int QVornaImportSignalsDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

void QVornaImportSignalsDialog::OnOk() { accept(); }

void QVornaImportSignalsDialog::OnCancel() { reject(); }

// The section radios are not auto-exclusive: each slot sets all three, so a click on the checked
// one checks it again and the choice never ends with none checked. The buttons it sets report
// their change to their own slots, which would set them back in turn without end: only the
// radio the user changed decides.
void QVornaImportSignalsDialog::chooseSection(QRadioButton* chosen) {
  if (settingSection)
    return;
  settingSection = true;
  for (QRadioButton* radio :
       {loadEntireFileRadio, loadSectionFromSecondtoSecondRadio, loadPredefinedSegmentRadio})
    radio->setChecked(radio == chosen);
  settingSection = false;
}

void QVornaImportSignalsDialog::OnLoadEntireFileRadio(bool) { chooseSection(loadEntireFileRadio); }

void QVornaImportSignalsDialog::OnLoadSectionFromSecondtoSecondRadio(bool) {
  chooseSection(loadSectionFromSecondtoSecondRadio);
}

void QVornaImportSignalsDialog::OnLoadPredefinedSegmentRadio(bool) {
  chooseSection(loadPredefinedSegmentRadio);
}

void QVornaImportSignalsDialog::OnLoadSelectedChannelsRadio(bool) {}

void QVornaImportSignalsDialog::OnDisplaySensorNamesFromDataFile(bool checked) {
  displaySensorNamesFromConfiguration->setChecked(!checked);
}

void QVornaImportSignalsDialog::OnDisplaySensorNamesFromConfiguration(bool checked) {
  displaySensorNamesFromDataFileRadio->setChecked(!checked);
}

const std::vector<vornaData::vornaNamedIntervalF>*
QVornaImportSignalsDialog::defaultSegments() const {
  if (segmentsWithheld)
    return nullptr;
  const auto found = timingSet.conditions.find("default");
  return found == timingSet.conditions.end() || found->second.empty() ? nullptr : &found->second;
}

void QVornaImportSignalsDialog::OnPredefinedSegmentChanged(int index) {
  const auto* segments = defaultSegments();
  if (!segments || index < 0 || index >= static_cast<int>(segments->size()))
    return;
  const vornaData::vornaNamedIntervalF& segment = (*segments)[static_cast<std::size_t>(index)];
  loadFromSecEditPredefined->setText(shownSeconds(segment.start));
  loadToSecEditPredefined->setText(shownSeconds(segment.end));
}

void QVornaImportSignalsDialog::OnSelectionChanged(const QItemSelection& selected,
                                                   const QItemSelection& deselected) {
  Q_UNUSED(deselected);
  previousSelection = currentSelection;
  currentSelection = selected;
}

void QVornaImportSignalsDialog::setSensorControlsVisible(bool configuration, bool sensorNames) {
  labelSensorConfiguration->setVisible(configuration);
  lineEditSensorConfiguration->setVisible(configuration);
  pushButtonSensorConfiguration->setVisible(configuration);
  lineSensorConfiguration->setVisible(configuration);
  lineSensorConfiguration2->setVisible(configuration);
  displaySensorNamesLabel->setVisible(sensorNames);
  displaySensorNamesFromDataFileRadio->setVisible(sensorNames);
  displaySensorNamesFromConfiguration->setVisible(sensorNames);
}

QString QVornaImportSignalsDialog::recordingFormatName() const {
  const QStringList formats = dataFormatNames();
  const QString name = formats.value(dataFormat, formats.constLast());
  if (dataFormat != QVorna::BDF)
    return name;
  // One data format opens both: a BDF file names "BIOSEMI" after its first byte, an EDF file
  // does not (as the header reader tells them apart).
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly))
    return name;
  const QByteArray head = file.read(8);
  if (head.size() < 8)
    return name;
  return head.mid(1, 7) == "BIOSEMI" ? QStringLiteral("BDF") : QStringLiteral("EDF");
}

QString QVornaImportSignalsDialog::segmentsWithheldText() const {
  if (filePath.isEmpty())
    return {};
  const QStringList others = QVornaOpening::recordingsSharingTimingFile(filePath, dataFormat);
  const QString timing = QVornaOpening::timingFilePath(filePath, dataFormat);
  if (others.isEmpty() || !QFileInfo(timing).isFile())
    return {};
  // Rich text: the tip wraps at the screen's width.
  return tr("<p>The timing file %1 belongs by its name to %2 as well, so its segments are not "
            "offered: nothing tells which recording they come from. Give the other recordings "
            "names of their own to use them.</p>")
      .arg(QFileInfo(timing).fileName().toHtmlEscaped(),
           others.join(QStringLiteral(", ")).toHtmlEscaped());
}

bool QVornaImportSignalsDialog::fixedMarkerChannel() const {
  return (dataFormat == QVorna::BDF || dataFormat == QVorna::GTEC) &&
         (analysisType == QVorna::MARKER || analysisType == QVorna::TOOLS_REDUCEANDDECIMATE);
}

QStringList QVornaImportSignalsDialog::splitOffDashSuffixes(QStringList& candidates) {
  const QString marker = QStringLiteral("---");
  QStringList references;
  for (QString& entry : candidates) {
    const int at = static_cast<int>(entry.indexOf(marker));
    if (at < 0)
      continue;
    references << entry.mid(at + marker.size());
    entry = entry.left(at);
  }
  return references;
}

// One signal, any other count signals.
QString QVornaImportSignalsDialog::signalCountText(int n, const QString& one, const QString& more) {
  return QString::number(n) + (n == 1 ? one : more);
}

// The count beside "Select signals": the sensors an analysis places or a view shows, else the
// channels the analysis needs.
void QVornaImportSignalsDialog::showSignalCount() {
  using namespace QVorna;
  const int a = analysisType;
  const bool drimsView = a == WAVELET || a == VIEWEPOCH || a == VIEWAVERAGE || a == VIEWWAVELET;
  const int signalCount = static_cast<int>(signalList.SignalNames.size());
  int required = 0;
  for (const int count : requiredCounts)
    required += count;
  // A view (not the wavelet analysis) without a configuration shows every signal of the file.
  const int sensors = currentConfig.isEmpty() && dataFormat == DRIMS && a != WAVELET
                          ? signalCount
                          : currentConfig.NSensors;
  const auto count = signalCountText;
  if (dataFormat == DRIMS && drimsView)
    selectSignalsLabel->setText(
        tr("Select signals and signal usage: (") +
        count(sensors, tr(" signal to display)"), tr(" signals to display)")));
  else if ((dataFormat == BDF || dataFormat == EGI) && a == ERPERF)
    // A BDF recording is analysed in the configured sensors it holds, not in those it lacks.
    selectSignalsLabel->setText(tr("Select signals and signal usage: (") +
                                count(dataFormat == BDF ? analysedSensorCount() : sensors,
                                      tr(" signal to analyze)"), tr(" signals to analyze)")));
  else
    selectSignalsLabel->setText(
        tr("Select signals and signal usage: (min. ") +
        count(required, tr(" signal to analyze)"), tr(" signals to analyze)")));
}

void QVornaImportSignalsDialog::installChannelModel() {
  QAbstractItemModel* previous = channelView->model();
  channelView->setModel(channelModel);
  if (previous && previous != channelModel)
    previous->deleteLater();
  // Channel names and rates whole: each of the two columns at least as wide as its widest entry
  // with its check box; the usage column takes the rest.
  for (int column : {0, 1}) {
    const int widest = static_cast<QAbstractItemView*>(channelView)->sizeHintForColumn(column);
    channelView->setColumnWidth(
        column, std::max(channelView->horizontalHeader()->defaultSectionSize(), widest));
  }
  connect(channelView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &QVornaImportSignalsDialog::OnSelectionChanged);
}

ImportSignalsSelection QVornaImportSignalsDialog::selectSignals(
    bool* canceled, QMap<QString, QString> roleLabels, QMap<QString, int> roleCounts,
    QStringList& candidateChannels, vornaData::vornaSensorConfig config, bool interactive) {
  using namespace QVorna;
  ImportSignalsSelection result;
  candidateNames = candidateChannels;
  channelLabels = candidateChannels;
  const bool bdf = dataFormat == BDF;
  QStringList references;
  if (bdf && analysisType != ERPERF)
    references = splitOffDashSuffixes(candidateChannels);
  currentConfig = config;
  browsedConfiguration.clear();
  lackingSensors.clear();
  adoptedLabels.clear();
  labelRefusal.clear();
  matchLabels.clear();
  if (bdf && analysisType == ERPERF)
    meetRecordingLabels();
  const int signalCount = static_cast<int>(signalList.SignalNames.size());
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow);
  const QString resourcePath = settings ? settings->resourcePath : QString();

  // Sensor-configuration controls, for the formats and analyses that place sensors.
  const int a = analysisType;
  const bool drimsView = a == WAVELET || a == VIEWEPOCH || a == VIEWAVERAGE || a == VIEWWAVELET;
  const bool showConfiguration =
      (dataFormat == DRIMS && drimsView) ||
      (dataFormat == EGI && (a == ERPERF || a == VIEWRAW || a == VIEWEPOCH)) ||
      (bdf && (a == ERPERF || a == VIEWRAW)) || (dataFormat == GTEC && a == VIEWRAW);
  setSensorControlsVisible(showConfiguration, showConfiguration && bdf && a == ERPERF);
  if (showConfiguration) {
    lineEditSensorConfiguration->setText(currentConfig.SourceFilePath.toQString());
    // The views show a file without a configuration as they show a raw recording: its channels
    // by their names or numbers, in the file's order. Only the analyses need sensor places.
    const bool view = a == VIEWRAW || a == VIEWEPOCH || a == VIEWAVERAGE || a == VIEWWAVELET;
    if (currentConfig.isEmpty() && !sensorConfigFailure.isEmpty()) {
      // A file found beside the recording (or in the study's list) that could not be read: not
      // "none found", and its name does not stand in the box as if it were used.
      lineEditSensorConfiguration->clear();
      const QString next =
          view ? tr("The channels are shown by the names in the recording.")
               : tr("Correct the file, or choose another configuration with \"browse\" beside "
                    "\"using sensor configuration file:\".");
      if (interactive) {
        QVornaUi::showMessage(links.mainWindow, QMessageBox::Critical, windowTitle(),
                              sensorConfigFailure + QStringLiteral("\n\n") + next);
      } else if (!view) {
        result.messages << sensorConfigFailure.split(QLatin1Char('\n'));
        result.failed = true;
        return result;
      }
    } else if (currentConfig.isEmpty() && !view) {
      if (interactive) {
        QVornaUi::showMessage(
            links.mainWindow, QMessageBox::Critical, windowTitle(),
            tr("No appropriate sensor configuration file for %1 channels could be found.\n\n"
               "Resource path:\n%2\n\nMake sure, a corresponding *.qvcfg-file exists in your "
               "resource folder and is listed in the study definition, or resides next to your "
               "datafile and is named equally exept for the suffix!\n\nOr choose one with "
               "\"browse\" beside \"using sensor configuration file:\".")
                .arg(signalCount)
                .arg(resourcePath));
        lineEditSensorConfiguration->clear();
      } else {
        result.messages
            << tr("No appropriate sensor configuration file for %1 channels ").arg(signalCount)
            << tr("could be found.") << tr("Resource path: %2").arg(resourcePath)
            << tr("Make sure, a corresponding *.qvcfg-file exists in ")
            << tr("your resource folder and is listed in the study definition or ")
            << tr("resides next to your datafile and is named equally")
            << tr("exept for the suffix!");
        result.failed = true;
        return result;
      }
    }
  }
  if (!labelRefusal.isEmpty()) {
    // The dialog stays open for another configuration; a silent opening ends here.
    if (interactive) {
      QVornaUi::showMessage(links.mainWindow, QMessageBox::Critical, windowTitle(), labelRefusal);
    } else {
      result.messages << labelRefusal;
      result.failed = true;
      return result;
    }
  }
  if (bdf && a == ERPERF)
    eegLabels = currentConfig.getEegChannelLabels();
  roleTexts = roleLabels;
  requiredCounts = roleCounts;

  // Header.
  // At most 350 pixels, and never wider than the room beside the icon: a clipped end would hide
  // the file's name. The whole path is the tooltip.
  const int room = width() - labelIcon->sizeHint().width() - 3 * gridLayout->spacing() -
                   gridLayout->contentsMargins().left() - gridLayout->contentsMargins().right();
  filePathLabel->setText(filePathLabel->fontMetrics().elidedText(
      filePath, Qt::ElideMiddle, std::max(100, std::min(350, room))));
  filePathLabel->setToolTip(filePath);
  const QStringList analyses = analysisTypeNames();
  dataFormatLabel->setText(tr("<b>Dataformat:</b>&nbsp;    ") + recordingFormatName());
  analysisTypeLabel->setText(tr("<b>Analysis:</b>&nbsp;    ") +
                             analyses.value(a, analyses.constLast()));

  // Data section.
  selectDataSectionLabel->setText(tr("Select data section:  ( total file length is ") +
                                  shownSeconds(duration) + tr(" seconds)"));
  loadFromSecEdit->setText(shownSeconds(0.0));
  loadToSecEdit->setText(shownSeconds(duration));
  predefinedSegmentsCombo->clear();
  // The bounds of the last file's segment must not stand beside a file that has none.
  loadFromSecEditPredefined->clear();
  loadToSecEditPredefined->clear();
  // Segments of one recording must never pass for another's.
  const QString withheld = segmentsWithheldText();
  segmentsWithheld = !withheld.isEmpty();
  loadPredefinedSegmentRadio->setToolTip(withheld);
  if (const auto* segments = defaultSegments()) {
    for (std::size_t i = 0; i < segments->size(); ++i)
      predefinedSegmentsCombo->addItem(QString::number(static_cast<int>(i) + 1));
    predefinedSegmentsCombo->setCurrentIndex(0);
    OnPredefinedSegmentChanged(0);
  } else {
    loadPredefinedSegmentRadio->setEnabled(false);
    if (loadPredefinedSegmentRadio->isChecked())
      OnLoadEntireFileRadio(true);
  }

  showSignalCount();

  fillSignalModel(currentConfig);

  QStandardItem* analysisCell = nullptr;
  bool rolesPassed = true;
  const bool fixedMarker = fixedMarkerChannel();
  if (!fixedMarker) {
    analysisCell = applyChannelLabels(candidateChannels, references);
    loadSelectedChannelsRadio->setChecked(true);
    updateRowAppearance();
    rolesPassed = checkRoles();
    updating = false;
  } else {
    // Answered from the file alone: never shown.
    interactive = false;
  }

  installChannelModel();
  if (loadAllChannels) {
    loadAllChannelsRadio->setChecked(true);
    OnLoadAllChannelsRadio(true);
  }
  if (analysisCell)
    channelView->scrollTo(analysisCell->index());

  if (interactive) {
    if (exec() == QDialog::Rejected) {
      result.channels.clear();
      result.roles.clear();
      result.predefinedSegment = false;
      result.startSeconds = std::numeric_limits<double>::quiet_NaN();
      result.endSeconds = std::numeric_limits<double>::quiet_NaN();
      result.segmentIndex = -1;
      result.sensorConfig = vornaData::vornaSensorConfig();
      if (canceled)
        *canceled = true;
      return result;
    }
    result.sensorConfig = currentConfig;
    qCDebug(logCategory) << "sensor configuration:"
                         << toQStringList(currentConfig.SensorNames).join(QStringLiteral(", "));
  } else {
    result.sensorConfig = currentConfig;
    if (!rolesPassed) {
      result.failed = true;
      result.messages << tr("required channels could not be found.")
                      << tr("candidate channel names are:") << candidateChannels << QString()
                      << tr("available channels in data file: ")
                      << toQStringList(signalList.SignalNames);
      return result;
    }
  }

  // Channels and roles.
  const auto append = [&result](int channel, int role) {
    result.channels.append(ImportSignalsChannel{channel, false, false, -1});
    result.roles.append(role);
  };
  const int rows = channelModel->rowCount();
  if (bdf && a == MARKER) {
    // The reader takes BDF markers from the channel labelled "Status": that row is the entry.
    const int status = vornaIo::IndexOf(signalList.SignalNames, vornaIo::vornaString("Status"));
    if (status < 0) {
      result.failed = true;
      // One data format opens EDF and BDF files: the words name the file's own.
      result.messages << tr("The %1 recording has no channel labelled \"Status\" to read the "
                            "markers from.")
                             .arg(recordingFormatName())
                      << tr("available channels in data file: ")
                      << toQStringList(signalList.SignalNames);
      return result;
    }
    append(status, 0);
  } else if (dataFormat == GTEC && a == MARKER) {
    append(signalCount - 1, 0);
  } else if (loadAllChannelsRadio->isChecked()) {
    result.allChannels = true;
    for (int row = 0; row < rows; ++row) {
      const int channel = recordingChannel(row);
      // A configured sensor the recording lacks has nothing to load.
      if (channel < 0) {
        result.allChannels = false;
        continue;
      }
      append(channel, 1);
    }
  } else {
    result.allChannels = true;
    int lastAnalysis = -1;
    int referenceChannel = -1;
    for (int row = 0; row < rows; ++row) {
      if (channelModel->item(row, 0)->checkState() != Qt::Checked) {
        result.allChannels = false;
        continue;
      }
      const int channel = recordingChannel(row);
      if (channel < 0)
        continue;
      const QString usage = channelModel->item(row, 2)->text();
      if (usage == roleText("analyze1")) {
        append(channel, 0);
        lastAnalysis = static_cast<int>(result.channels.size()) - 1;
      } else if (usage.contains(QStringLiteral("-ref"))) {
        append(channel, 3);
        result.channels.last().isReference = true;
        referenceChannel = channel;
      } else if (usage == roleText("display")) {
        append(channel, 1);
      }
    }
    if (bdf && a != ERPERF && lastAnalysis >= 0 && referenceChannel >= 0 &&
        referenceChannel < signalCount) {
      result.channels[lastAnalysis].hasReference = true;
      result.channels[lastAnalysis].referenceChannel = referenceChannel;
    }
  }

  if (bdf && a == ERPERF && !currentConfig.isEmpty()) {
    // Only the configured sensors the recording holds are analysed: a channel the configuration
    // does not place has no sensor to stand under, and under another's it would carry that
    // sensor's label and place.
    QSet<QString> configured;
    for (const vornaIo::vornaString& name : currentConfig.SensorNames)
      configured.insert(name.toQString().trimmed().toLower());
    configured.remove(QStringLiteral("status"));
    const QStringList labels =
        matchLabels.isEmpty() ? toQStringList(signalList.SignalNames) : matchLabels;
    for (qsizetype i = result.channels.size() - 1; i >= 0; --i) {
      const QString label = labels.value(result.channels.at(i).channel).trimmed().toLower();
      if (label.isEmpty() || !configured.contains(label)) {
        result.channels.removeAt(i);
        result.roles.removeAt(i);
        result.allChannels = false;
      }
    }
  }

  // Data section.
  if (loadSectionFromSecondtoSecondRadio->isChecked()) {
    result.startSeconds = secondsIn(loadFromSecEdit);
    result.endSeconds = secondsIn(loadToSecEdit);
  } else if (loadPredefinedSegmentRadio->isChecked()) {
    result.startSeconds = secondsIn(loadFromSecEditPredefined);
    result.endSeconds = secondsIn(loadToSecEditPredefined);
    result.predefinedSegment = true;
    result.segmentIndex = predefinedSegmentsCombo->currentIndex();
    result.segmentNumber = result.segmentIndex >= 0 ? result.segmentIndex + 1 : -1;
  } else {
    result.startSeconds = 0.0;
    result.endSeconds = duration;
    result.segmentIndex = -1;
  }

  // The log names each entry from the signal list, so an index outside it is never read.
  const vornaIo::vornaDebug log;
  log << "loading data from " << vornaIo::vornaString::fromNum(result.startSeconds) << "s to "
      << vornaIo::vornaString::fromNum(result.endSeconds) << "s of "
      << static_cast<int>(result.channels.size()) << " channels: \n";
  for (int i = 0; i < result.channels.size(); ++i) {
    const int channel = result.channels.at(i).channel;
    const int role = result.roles.at(i);
    const char* key = role == 0 ? "analyze1" : role == 3 ? "ref" : "display";
    if (i > 0)
      log << ", ";
    if (channel >= 0 && channel < signalCount)
      log << signalList.SignalNames[static_cast<std::size_t>(channel)];
    log << "(" << vornaIo::vornaString(roleText(key)) << ")";
  }
  log << " ...\n";
  return result;
}

void QVornaImportSignalsDialog::OnBrowseSensorConfiguration() {
  const QString path = QVornaUi::chooseOpenFile(
      nullptr, tr("Choose a file to import"), sensorConfigFolder,
      tr("VORNA (Qt version) sensor configurations(*.qvcfg* *.QVCFG*)\nall files (*.*)"));
  if (path.isEmpty())
    return;
  const auto format = dataFormat == QVorna::EGI     ? vornaFileTypes::vornaFormatEgiRaw
                      : dataFormat == QVorna::DRIMS ? vornaFileTypes::vornaFormatDrimsAverage
                                                    : vornaFileTypes::vornaFormatEdfBdf;
  bool error = false;
  vornaIo::vornaString message;
  vornaData::vornaSensorConfig read =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(path), -1, format, false);
  if (error) {
    // An unreadable file must not pass for an empty configuration: the current one stays.
    QVornaUi::showMessage(links.mainWindow ? static_cast<QWidget*>(links.mainWindow) : this,
                          QMessageBox::Critical, windowTitle(),
                          tr("The sensor configuration\n\n%1\n\ncould not be read:\n\n%2")
                              .arg(path, message.toQString()));
    return;
  }
  currentConfig = read;
  browsedConfiguration = path;
  using namespace QVorna;
  const int a = analysisType;
  const bool bdfErp = dataFormat == BDF && a == ERPERF;
  lackingSensors.clear();
  adoptedLabels.clear();
  labelRefusal.clear();
  matchLabels.clear();
  // A chosen configuration meets the recording as one found for it does.
  if (bdfErp) {
    meetRecordingLabels();
    if (!labelRefusal.isEmpty())
      QVornaUi::showMessage(links.mainWindow ? static_cast<QWidget*>(links.mainWindow) : this,
                            QMessageBox::Critical, windowTitle(), labelRefusal);
  }
  const bool drimsView = a == WAVELET || a == VIEWEPOCH || a == VIEWAVERAGE || a == VIEWWAVELET;
  if ((dataFormat == DRIMS && drimsView) ||
      ((dataFormat == BDF || dataFormat == EGI) && a == ERPERF))
    showSignalCount();
  else
    selectSignalsLabel->setText(tr("Select signals and signal usage: (") +
                                signalCountText(currentConfig.NSensors, tr(" signal to display)"),
                                                tr(" signals to display)")));
  if (channelModel && (rowsFromConfiguration() || bdfErp)) {
    // Rows in the configuration's order are its sensors: those of the one before (none, when
    // nothing fitted the recording) would leave no row to take. Rows of a BDF recording's own
    // channels keep their labels (or, without labels, take the sensors' names by position):
    // a channel never shows under the name of the sensor at its place in another montage.
    if (bdfErp)
      eegLabels = currentConfig.getEegChannelLabels();
    fillSignalModel(currentConfig);
    installChannelModel();
  } else if (channelModel) {
    QStringList names = toQStringList(currentConfig.SensorNames);
    for (int row = int(names.size()); row < channelModel->rowCount(); ++row)
      names << tr("Signal ") + QString::number(row + 1);
    const bool wasUpdating = updating;
    updating = true;
    showChannelLabels(names);
    updating = wasUpdating;
  }
  lineEditSensorConfiguration->setText(path);
  applyChannelLabels(candidateNames, QStringList());
  updateRowAppearance();
  checkRoles();
  if (loadAllChannelsRadio->isChecked())
    OnLoadAllChannelsRadio(true);
}

} // namespace QVornaDialogs
