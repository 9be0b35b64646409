#pragma once
// Asks, for each recording the main window opens, which of its channels to load and in which
// role (analysis channel, its reference, display only, ignored), which stretch of it and with
// which sensor configuration. The main window creates it once and reuses it for every file: the
// opening fills it (signal list, duration, timing set, file context, load-all preset), then
// selectSignals shows it modally or, without interaction, builds the same answer unshown.

#include "dialogs/importsignalsselection.h"
#include "formats/signallist.h"
#include "formats/timingset.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornaimportsignalsdialog.h"

#include <QtCore/QItemSelection>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QButtonGroup;
class QStandardItem;
class QStandardItemModel;

namespace QVornaWidgets {
class QVornaSignalRoleDelegate;
}

namespace QVornaDialogs {

class QVornaImportSignalsDialog : public QDialog, public Ui::QVornaImportSignalsDlg {
  Q_OBJECT

public:
  explicit QVornaImportSignalsDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaImportSignalsDialog() override;

  static QString geometryKey() { return QStringLiteral("ImportSignalsDialogGeometry"); }

  // The main window (parent of the message boxes, source of the resource path).
  QVornaMainWindow::ComponentLinks links;

  void setSignalList(const vornaFileTypes::vornaSignalList& list) { signalList = list; }
  void storeTimingSet(double seconds, const vornaFileTypes::vornaTimingSet& set) {
    duration = seconds;
    timingSet = set;
  }
  void setFileContext(const QString& path, int analysis, int format, const QString& configFolder) {
    filePath = path;
    analysisType = analysis;
    dataFormat = format;
    sensorConfigFolder = configFolder;
  }

  // Prepares the dialog for the file of the last set-up and runs it (interactive) or answers
  // unshown. roleLabels and roleCounts hold the five role keys; candidateChannels is the study's
  // channel-naming list of the analysis type, whose "label---reference" entries of BDF files are
  // split into the label and the reference here (the list keeps the labels). A cancelled dialog
  // sets *canceled and returns no channels and NaN bounds.
  ImportSignalsSelection selectSignals(bool* canceled, QMap<QString, QString> roleLabels,
                                       QMap<QString, int> roleCounts,
                                       QStringList& candidateChannels,
                                       vornaData::vornaSensorConfig config, bool interactive);

  // Shortens each "label---reference" entry to its label and returns the references in entry
  // order; entries without the marker add none.
  static QStringList splitOffDashSuffixes(QStringList& candidates);

  vornaFileTypes::vornaSignalList signalList;
  double duration = 0.0; // s
  vornaFileTypes::vornaTimingSet timingSet;
  QString filePath;
  int analysisType = 0; // QVorna::Analysis
  int dataFormat = 0;   // QVorna::DataFormat
  QString sensorConfigFolder;
  // Why the configuration found for the file could not be read (set before each set-up; empty
  // when there is none): said instead of "none could be found".
  QString sensorConfigFailure;
  bool loadAllChannels = false; // the load-all preset

  // The reference list the channel menu offers: the analysis type's unsplit label list, set by
  // selectSignals and replaced by the main window after each label edit.
  QStringList channelLabels;

  vornaData::vornaSensorConfig currentConfig;
  // The configuration the user chose with "browse" in this opening; empty when none was.
  QString browsedConfiguration;
  // For the last set-up of a BDF recording in an ERP/ERF analysis: the configured sensors it
  // lacks, and its own channels that took configured sensors' places ("EXG3 -> LEOG"). Both are
  // written to the log.
  QStringList lackingSensors;
  QStringList adoptedLabels;
  // Why a recording without labels cannot be taken with the configuration (its channels and the
  // sensors differ in number); empty where it can. Ok stays disabled while it is set.
  QString labelRefusal;
  QStandardItemModel* model() const { return channelModel; }
  QVornaWidgets::QVornaSignalRoleDelegate* delegate() const { return roleDelegate; }

public Q_SLOTS:
  int exec() override;
  void OnOk();
  void OnCancel();
  void OnLoadEntireFileRadio(bool checked);
  void OnLoadSectionFromSecondtoSecondRadio(bool checked);
  void OnLoadPredefinedSegmentRadio(bool checked);
  void OnLoadAllChannelsRadio(bool checked);
  void OnLoadSelectedChannelsRadio(bool checked);
  void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void OnChannelTableCellClicked(const QModelIndex& index);
  void OnPredefinedSegmentChanged(int index);
  void OnItemChanged(QStandardItem* item);
  void OnDisplaySensorNamesFromDataFile(bool checked);
  void OnDisplaySensorNamesFromConfiguration(bool checked);
  void OnBrowseSensorConfiguration();
  void OnDeselectAllChannels();
  void OnSelectAllChannels();

private:
  void fillSignalModel(const vornaData::vornaSensorConfig& config);
  // The channel model on the table, the last one dropped, its columns sized.
  void installChannelModel();
  void showSignalCount();
  // n and the words for one signal or for any other count.
  static QString signalCountText(int n, const QString& one, const QString& more);
  // The channel column's labels, row by row.
  void showChannelLabels(const QStringList& labels);
  // Meets the recording's labels with the configuration: a labelled recording by its labels (its
  // own labels take the places of configured sensors only where it is laid out as the
  // configuration), logging what it lacks; one without labels by position where the counts
  // agree, else refused with a way on.
  void meetRecordingLabels();
  QStandardItem* applyChannelLabels(const QStringList& candidates, const QStringList& references);
  void updateRowAppearance();
  bool checkRoles();
  QString roleText(const char* key) const;
  bool rowsFromConfiguration() const;
  // The recording index of a table row (the row itself when the table shows the file's channels;
  // the index of the sensor's name in the signal list otherwise, -1 when the file has none).
  int recordingChannel(int row) const;
  // The recording index of a channel by its label as matched with the configuration (a sensor's
  // name taken by position for a recording without labels); -1 for none.
  int matchedChannel(const QString& label) const;
  // The configured EEG sensors the recording holds: the channels the analysis reads.
  int analysedSensorCount() const;
  const std::vector<vornaData::vornaNamedIntervalF>* defaultSegments() const;
  void setSensorControlsVisible(bool configuration, bool sensorNames);
  bool fixedMarkerChannel() const;
  // The format's name for the header; "EDF" or "BDF" for the format that opens both.
  QString recordingFormatName() const;
  // Why the recording's timing file offers no segments (other recordings share it); empty
  // otherwise.
  QString segmentsWithheldText() const;
  void chooseSection(QRadioButton* chosen);

  QMap<QString, QString> roleTexts;
  QMap<QString, int> requiredCounts;
  QMap<QString, int> assignedCounts;
  QVornaWidgets::QVornaSignalRoleDelegate* roleDelegate = nullptr; // child of the dialog
  QStandardItemModel* channelModel = nullptr; // child of the dialog, one per set-up
  bool updating = true;
  vornaIo::vornaStringList eegLabels;
  // The recording's labels as matched with the current configuration (BDF recordings for
  // ERP/ERF): its own, or the sensors' names by position for one without labels; empty where no
  // meeting took place.
  QStringList matchLabels;
  QStringList candidateNames; // as passed, unsplit
  QButtonGroup* channelRadios = nullptr;
  bool settingSection = false;   // while one section slot sets the three radios
  bool segmentsWithheld = false; // the timing file is other recordings' as well
  QItemSelection previousSelection;
  QItemSelection currentSelection;
};

} // namespace QVornaDialogs
