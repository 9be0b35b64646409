#pragma once
// The artefact editing dialog: for one artefact-edit matrix (AEM) file of an ERP/ERF recording
// it judges every channel and every channel within every trial by five criteria ("Absolute",
// "Maximum Std", "Minimum Std", "Gradient", "Flat"), rates every trial by a spherical-spline
// approximation error and writes the weight edit (WE) file the averaging reads. The main window
// builds one for its whole life; the analysis thread's editing tasks reach it through
// startEditing. Everything runs in the GUI thread.

#include "dialogs/editaem/aemfiles.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornaeditaemdialog.h"

#include "data/sensorconfig.h"

#include <QtCore/QString>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

#include <armadillo>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace QVornaDialogs {

// One criterion's results of its last recompute.
struct CriterionState {
  arma::Col<double> trialThresholds; // channel-in-trial threshold per channel, file order
  arma::Col<double> channelValues;   // the criterion's value per channel, file order
  arma::Col<double> displayValues;   // channelValues in display-row order
  double sliderScale = 1.0;          // slider position = trunc(value x scale); 1 until computed
  // Per channel, file order, from the last recompute (empty before one): the threshold of the
  // channel's best level, which trialThresholds hold unless the channel is bad overall, and
  // whether the level scoring left the channel unscored.
  arma::Col<double> levelThresholds;
  std::vector<bool> unscored;
};

// One criterion's colour and the three stages of its map.
struct CriterionImages {
  QRgb color = 0;           // 0x00RRGGBB
  QPixmap parameterPixmap;  // grey values, out-of-range cells in colour
  QPixmap badChannelPixmap; // and the rejected channels' rows
  QPixmap badTrialPixmap;   // and the rejected trials' columns
};

class QVornaEditAEMDialog : public QDialog, public Ui::QVornaEditAEMDialog {
  Q_OBJECT

public:
  explicit QVornaEditAEMDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaEditAEMDialog() override;

  // The key of the dialog's geometry in the dialogs' geometry store.
  static QString geometryKey() { return QStringLiteral("EditAEMDialogGeometry"); }
  // A text of the dialog, translated in its context.
  static QString translated(const char* text);

  // Starts editing the AEM file at path. Interactive (automatic false): opens it and shows the
  // dialog at its stored geometry without a modal loop. Automatic: opens it, approximates and
  // saves without showing anything. Automatic with configOnly (and a path): reads only the
  // file's two counts and checks the sensor configuration. Returns an error text, empty on
  // success.
  QString startEditing(const QString& path, bool automatic, bool configOnly);

  // Modal, between restoring and storing the geometry; the program never calls it.
  int exec() override;

  // The components it works with, handed over once by the main window (main window, document,
  // EEG view, 3D viewer, log dock).
  QVornaMainWindow::ComponentLinks links;
  // What each of the five distribution labels is handed (the main window, for its figures), in
  // the criterion order; passed on to the labels when the dialog starts editing or shows.
  std::array<QVornaMainWindow::ComponentLinks, 5> innerWidgetLinks;

  // The criteria, always in this order.
  enum Criterion { Absolute, MaxStd, MinStd, Gradient, Flat };
  static constexpr int criterionCount = 5;
  static const char* criterionKey(int criterion); // "Absolute", ... "Flat"
  static int criterionBlock(int criterion);       // its block of parameterMatrix
  // The widgets and records of one criterion.
  struct CriterionParts {
    QCheckBox* check;
    QVornaWidgets::QVornaEditAEMPenTab* pen;
    QSlider* slider;
    QTabWidget* tabs;
    QWidget* frame;
    QToolButton* sortButton;
    QLabel* map;
    CriterionState* state;
    CriterionImages* images;
  };
  CriterionParts criterion(int criterion);

  // --- The AEM file and its companions -------------------------------------------------------
  QString aemFilePath;
  QString weFilePath;
  QString conditionFilePath;
  QString estFilePath;
  QString tvmFilePath;
  int channelCount = 0;
  int trialCount = 0;
  // 4 x channelCount rows (row = block x channelCount + channel) by trialCount columns.
  arma::Mat<double> parameterMatrix;
  arma::Col<double> globalElectrodeStatus; // per channel, 0: bad electrode

  // --- Criteria ------------------------------------------------------------------------------
  CriterionState absoluteState, maxStdState, minStdState, gradientState, flatState;
  double stdExponent = 0.25;     // stdExponentSpin's value last applied
  double stdFactor = 3.0;        // stdFactorSpin's value last applied
  double levelRangeFactor = 4.0; // far end of the candidate levels, times the reference median

  // --- Maps and bad lists --------------------------------------------------------------------
  CriterionImages absoluteImages, maxStdImages, minStdImages, gradientImages, flatImages;
  std::vector<int16_t> badChannelFlags;    // per display row, 1 good
  std::vector<int16_t> trialStatus;        // per trial in file order, 1 good
  std::vector<int16_t> displayTrialStatus; // per display column, 1 good

  // --- Selection -----------------------------------------------------------------------------
  int selectedCriterionImage = 0; // 0 none, 1 absolute ... 5 flat
  int selectedTrialPosition = 0;
  int selectedChannelPosition = 0;
  int selectedTrial = -1;      // file order, -1 none
  int selectedChannel = -1;    // file order, -1 none
  bool selectionGuard = false; // set while the dialog fills or sets the selectors itself
  QRgb selectionColor = 0xFF5050FF;
  std::vector<bool> absoluteChannelPass, maxStdChannelPass, minStdChannelPass, gradientChannelPass,
      flatChannelPass, electrodeStatusChannelPass;

  // --- Display order -------------------------------------------------------------------------
  std::vector<int> channelOrder; // display row -> channel
  std::vector<int> trialOrder;   // display column -> trial
  bool trialsSorted = false;

  // --- Sensor configuration and spline matrices ----------------------------------------------
  int legendreTermCount = 0;
  QString sensorConfigPath;
  QString sensorConfigBaseName;
  vornaData::vornaSensorConfig sensorConfig;
  arma::Mat<double> cartesianPositions; // one row x, y, z per sensor
  arma::Mat<double> cosineMatrix;       // channelCount x channelCount
  arma::Mat<double> splineMatrix;       // channelCount x channelCount
  // The numbers the spline cache files are named with: the 3D viewer's head-model vertex count
  // and the length of its Legendre table.
  int headModelVertexCount = 16002;
  int legendreTableLength = 5001;

  // --- Approximation -------------------------------------------------------------------------
  arma::Mat<double> weightMatrix;   // channelCount x trialCount, 1 good
  arma::Mat<double> editCodeMatrix; // channelCount x trialCount, code of the rejecting criteria
  arma::Col<double> approximationErrors;       // per trial, file order
  arma::Col<double> sortedApproximationErrors; // in display-column order
  double approximationSliderScale = 1.0;

  // --- Operations ----------------------------------------------------------------------------
  // Writes the TVM file of the current thresholds; failures go to the debug output only.
  void createTvmFile();
  // Recomputes one criterion (by its key text) from the spin boxes and options as they stand.
  QString recomputeCriteria(const QString& key);
  // The maps' first stage: grey values with the out-of-range cells; true stores them only.
  void updateCriterionPixmaps(bool toPixmap);
  // The channels (file order) a criterion judges bad overall at its label's channel threshold:
  // rejected in every trial by the count, the maps, the EEG view's marks and the decisions.
  std::vector<bool> channelsBadOverall(int criterion);
  // Finds, reads and checks the sensor configuration and loads the spline matrices; an HTML
  // error text, empty on success.
  QString checkChannelConfiguration();
  QString loadSplineMatrices();
  QString saveSplineMatrices();
  arma::Mat<double> computeCosineMatrix();
  // The approximation error of every trial from the thresholded criteria.
  QString calcApproximationError();
  // The approximation tab without a curve, its threshold 0 and no threshold text.
  void showNoApproximation();
  // A new editing starts without the last one's approximation: errors, weights, codes and trial
  // states gone, the trial threshold slider back at its minimum, the tab empty.
  void forgetApproximation();
  // Writes the WE and trial index files; silent shows no message box. OK marks the record as set
  // by hand; the silent editing of a batch removes that mark with the record it replaces.
  QString saveWeFile(bool silent);
  // A failed write of the editing record: the program's log always; unless silent (a batch's
  // stage logs what it returns), the log dock's red lines and a box.
  void reportWriteFailure(const QString& text, bool silent);
  // The WE file that stood beside the matrix when it was opened: an earlier run's editing, whose
  // threshold and edits the user may have set by hand. None when there was none or it could
  // not be read.
  std::optional<EditAem::WeContents> earlierRecord;
  // Whether saving now would write something other than the earlier record.
  bool replacesEarlierRecord() const;
  // Asks before OK writes over an earlier record that differs from this editing; true when
  // there is nothing to ask or the user chose to replace it.
  bool mayReplaceEarlierRecord();

  // --- Selection and sorting ----------------------------------------------------------------
  // Shows a trial (file order; -1 nothing) in the EEG view with the channels' pass bits of every
  // criterion and of the electrode status.
  void showTrialInEegView(int trial);
  // The image a criterion's map shows without a crosshair: with the rejected trials while
  // "calc Approx." is checked, else with the rejected channels.
  QPixmap cleanImage(int criterion);
  // Puts the icon of the order shown on sortButtonReset and none on the criteria's buttons, and
  // forgets a trial sort: a newly opened file is shown in file order.
  void resetSortingState();
  // Trials back to file order with the trial selector refilled; the maps' first stage is redrawn
  // (stored only) when the order was another.
  void showTrialsInFileOrder();
  // The selectors filled in display order, with the selection guard set.
  void refillChannelSelector();
  void refillTrialSelector();
  // The channels in ascending order of one criterion's channel values.
  void sortChannelsBy(int criterion);
  // The selectors' common handler: a new display column (trial) or row (channel).
  void selectPosition(bool trial, int index);
  // Set while a selection handler runs: the other one may run inside it, nothing else may.
  bool selectionRunning = false;

  // True while an opening, recompute, redraw or approximation runs: its pauses let events
  // through, and none of these may start inside another.
  bool busy = false;

public Q_SLOTS:
  void accept() override;
  void reject() override;
  void OnAbsoluteCheck(bool checked);
  void OnMaxStdCheck(bool checked);
  void OnMinStdCheck(bool checked);
  void OnGradientCheck(bool checked);
  void OnFlatCheck(bool checked);
  void openAEMFile(QString* errorMsg, QString AEMFilePath);
  void OnOpenButton();
  void OnSaveButton();
  void OnStdExponentSpinEditingFinished();
  void OnStdFactorSpinEditingFinished();
  void OnApplyStdExponentButton();
  void OnMaxAbsoluteThresholdSlider(int value);
  void OnMaxStdThresholdSlider(int value);
  void OnMinStdThresholdSlider(int value);
  void OnGradientThresholdSlider(int value);
  void OnFlatThresholdSlider(int value);
  void OnApproxErrorThresholdSlider(int value);
  void OnSortButtonReset();
  void OnSortButtonFlat();
  void OnSortButtonMinStd();
  void OnSortButtonGradient();
  void OnSortButtonMaxStd();
  void OnSortButtonAbsolute();
  void OnSortButtonApproxError();
  void OnCalcApproxButton();
  void updateBadChannels(bool toPixmap = false);
  void updateBadTrials(bool toPixmap = false);
  void OnHighlightsCheck(bool checked);
  void OnManualEditChannelsButton() {}
  void OnManualEditTrialsButton() {}
  void OnSetCurrentTrialNumber(int) {}
  void OnSetCurrentChannelNumber(int) {}
  void OnSplineWeightingCheck(bool checked);
  void OnGlobalElectrodeStatusCheck(bool checked);
  void OnSelectTrial(int index);
  void OnSelectChan(int index);

protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Marks the dialog busy for a scope; nested scopes leave it as they found it.
  class BusyScope {
  public:
    explicit BusyScope(bool& busyFlag) : flag(busyFlag), was(busyFlag) { flag = true; }
    ~BusyScope() { flag = was; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& flag;
    bool was;
  };
  // The channel and trial counts of an AEM file's header (big-endian 16-bit values); false for
  // a file that cannot be read, is too short or holds negative counts.
  static bool readAemCounts(const QString& path, int* channels, int* trials);
  // Lets pending events other than user input run for at most ms milliseconds.
  static void pause(int ms);
  // Advances calcApproxProgressBar by one.
  void advanceProgress();
  // Shows or hides the widgets of a criterion with its check box.
  void showCriterion(int criterion, bool shown);
  // A criterion check box's slot: widgets, recompute when checked, maps and bad lists.
  void criterionChecked(int criterion, bool checked);
  // A channel threshold slider moved: the label's threshold, the trial thresholds and the map
  // that follow it, then the bad lists.
  void channelThresholdMoved(int criterion, int position);
  // One criterion's parameter map (the first stage); beforeColumn as for the maps' redraw.
  void updateCriterionPixmap(int criterion, bool toPixmap,
                             const std::function<void()>& beforeColumn);
  // Recomputes every checked criterion with the bar and the wait cursor, then the maps and the
  // bad channels; stores the spin values as asked.
  void fullRecomputeRun(bool storeExponent, bool storeFactor);
  // Shows the progress bar at zero for a recompute of the checked criteria.
  void showCriterionProgress();
  // Gives the distribution labels their main window link.
  void handOutInnerLinks();
};

} // namespace QVornaDialogs
