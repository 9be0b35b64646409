// The ANOVA (or t-test) results window: results, settings, factor lists, re-run, design and R
// session.
#include "dialogs/qvornastatsdialog.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/conversions.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QHideEvent>
#include <QtWidgets/QSizeGrip>

#include <algorithm>

namespace QVornaDialogs {

namespace {

struct ColourMapItem {
  const char* text;
  const char* icon;
};

constexpr ColourMapItem kProgramMaps[] = {
    {"Jet", ":/Resource/colormap1_32.xpm"},    {"Galaxy", ":/Resource/colormap2_32.xpm"},
    {"Hot", ":/Resource/colormap3_32.xpm"},    {"Winter", ":/Resource/colormap4_32.xpm"},
    {"Sahara", ":/Resource/colormap5_32.xpm"}, {"Gray", ":/Resource/colormap6_32.xpm"},
    {"Bone", ":/Resource/colormap7_32.xpm"},   {"Significance", ":/Resource/colormap8_32.xpm"}};

constexpr ColourMapItem kRPalettes[] = {
    {"Terrain", ":/Resource/RcolormapTERRAIN.xpm"}, {"Gray", ":/Resource/RcolormapGRAY.xpm"},
    {"Cm", ":/Resource/RcolormapCM.xpm"},           {"Topo", ":/Resource/RcolormapTOPO.xpm"},
    {"Heat", ":/Resource/RcolormapHEAT.xpm"},       {"Rainbow", ":/Resource/RcolormapRAINBOW.xpm"}};

const QString kDocumentStart =
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");

// Selects the item of exactly this text; none when no item has it.
void selectText(QComboBox* combo, const QString& text) {
  combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The folder part of a path, trailing separator kept.
QString folderOf(const QString& path) {
  QString folder;
  QString copy = path;
  splitFilePath(folder, copy);
  return folder;
}

// Calls on `target` the entry of a result's kind of calculation: the t-test with permutations
// (type 8), the t-test (type 7) or, for any other, the ANOVA.
template <class Target>
void callForCalculationType(Target* target, int type, void (Target::*tTestWithPermutations)(),
                            void (Target::*tTest)(), void (Target::*anova)()) {
  (target->*(type == 8 ? tTestWithPermutations : type == 7 ? tTest : anova))();
}

} // namespace

QVornaStatsDialog::QVornaStatsDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), design(std::make_unique<FactorialDesign>()) {
  setupUi(this);
  applyDialogFont(this, children());
  // The size grip in the corner takes the mouse where it stands: OK ends left of it, not under it.
  if (const QSizeGrip* grip = findChild<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly))
    gridLayout_3->setContentsMargins(
        0, 0, std::max(0, grip->sizeHint().width() - layout()->contentsMargins().right()), 0);
  connect(moreLessButton, &QPushButton::toggled, this, &QVornaStatsDialog::OnMoreLessButton);
  // The form shows the plot and post-hoc group under an unchecked "more ..." button: the group
  // follows the button from the start, so that one press always shows or hides it, also when the
  // window opens before any results were loaded.
  groupPlotAndPostHoc->setVisible(moreLessButton->isChecked());
}

QVornaStatsDialog::~QVornaStatsDialog() = default;

void QVornaStatsDialog::setDesign(const FactorialDesign& d) {
  *design = d;
  fillColorMaps(design->StatisticsBackend);
}

void QVornaStatsDialog::fillColorMaps(const QString& backend) {
  colormapButton->clear();
  auto fill = [this](const auto& items) {
    for (const ColourMapItem& item : items)
      colormapButton->addItem(QIcon(QString::fromLatin1(item.icon)),
                              QString::fromLatin1(item.text));
  };
  if (backend == QLatin1String("VORNA"))
    fill(kProgramMaps);
  else
    fill(kRPalettes);
}

void QVornaStatsDialog::takeAnovaResults(const QList<QVornaDataProcessing::AnovaFactor>& within,
                                         const QList<QVornaDataProcessing::AnovaFactor>& between) {
  withinFactors = within;
  betweenFactors = between;
}

void QVornaStatsDialog::loadResults() {
  // A t-test's document is no ANOVA's: the title and the rerun say which it is (the rerun's
  // text is its action's, which the main window gives the button).
  const bool tTest = showsTTest();
  setWindowTitle(tTest ? tr("VORNA (Qt version) - t-test results")
                       : tr("VORNA (Qt version) - ANOVA results"));
  const QString rerun = tTest ? tr("Rerun t-test") : tr("Rerun ANOVA");
  if (QAction* action = rerunAnovaButton->defaultAction())
    action->setText(rerun);
  else
    rerunAnovaButton->setText(rerun);
  QFile file(design->ResultFile);
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    const QString text = QTextStream(&file).readAll();
    const qsizetype last = text.lastIndexOf(kDocumentStart);
    resultsHtml = last > 0 ? text.mid(last) : text;
    resultsEdit->setHtml(resultsHtml);
  }
  dataFileEdit->setText(design->DataFile);
  restoreSettings();
  moreLessButton->setChecked(false);
  groupPlotAndPostHoc->hide();
  factorsList->clear();
  groupingList->clear();
  const std::pair<bool, QString> factors[] = {
      {design->IntervalsStatus, QStringLiteral("interval")},
      {design->SensorGroupsStatus, QStringLiteral("sensorgroup")},
      {design->FirstCustomWithinStatus, design->FirstCustomWithinName},
      {design->SecondCustomWithinStatus, design->SecondCustomWithinName},
      {design->ThirdCustomWithinStatus, design->ThirdCustomWithinName},
      {design->FourthCustomWithinStatus, design->FourthCustomWithinName},
      {design->FirstBetweenStatus, design->FirstBetweenName},
      {design->SecondBetweenStatus, design->SecondBetweenName},
      {design->ThirdBetweenStatus, design->ThirdBetweenName}};
  for (const auto& [on, name] : factors)
    if (on)
      factorsList->addItem(name);
  show();
}

FactorialDesign QVornaStatsDialog::shownDesign(FactorialDesign design, int type) {
  if (type == 7 || type == 8) {
    for (bool FactorialDesign::*status :
         {&FactorialDesign::SensorGroupsStatus, &FactorialDesign::IntervalsStatus,
          &FactorialDesign::FirstCustomWithinStatus, &FactorialDesign::SecondCustomWithinStatus,
          &FactorialDesign::ThirdCustomWithinStatus, &FactorialDesign::FourthCustomWithinStatus,
          &FactorialDesign::FirstBetweenStatus, &FactorialDesign::SecondBetweenStatus,
          &FactorialDesign::ThirdBetweenStatus})
      design.*status = false;
    design.DataFile.clear();
  }
  return design;
}

bool QVornaStatsDialog::loadStudyResults(const QString& studyFolder) {
  if (studyFolder.trimmed().isEmpty())
    return false;
  FactorialDesign last;
  if (!last.readDesignFile(QDir::cleanPath(QDir(studyFolder).filePath("RDesign.txt"))) ||
      !hasDesignToRerun(last))
    return false;
  QFile file(last.ResultFile);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  const QString text = QTextStream(&file).readAll();
  const qsizetype start = text.lastIndexOf(kDocumentStart);
  const QString document = start > 0 ? text.mid(start) : text;
  if (document.trimmed().isEmpty())
    return false;
  // The log holds the ANOVAs' and the t-tests' documents in the order they ran: the last one
  // says which it is by its title.
  static const QRegularExpression tTestTitle(
      QStringLiteral("<span class=\"left\"><b><u>[^<]*t-test[^<]*</b>"));
  const bool tTest = tTestTitle.match(document).hasMatch();
  resultCalculationType = !tTest                                                    ? 1
                          : document.contains(QStringLiteral("permutation p from")) ? 8
                                                                                    : 7;
  setDesign(shownDesign(last, resultCalculationType));
  loadResults();
  return true;
}

void QVornaStatsDialog::saveSettings() const {
  saveDialogGeometry(*this, geometryKey());
  QSettings store = dialogMemoryStore();
  store.setValue(QStringLiteral("PlotType"), plotTypeCombo->currentText());
  store.setValue(QStringLiteral("ColorMap"), colormapButton->currentText());
  store.setValue(QStringLiteral("ErrorBarStatus"), errorBarCheck->isChecked());
  store.setValue(QStringLiteral("ErrorBarType"), errorBarTypeCombo->currentText());
}

void QVornaStatsDialog::restoreSettings() {
  restoreDialogGeometry(*this, geometryKey());
  QSettings store = dialogMemoryStore();
  selectText(plotTypeCombo,
             store.value(QStringLiteral("PlotType"), QStringLiteral("bar")).toString());
  selectText(colormapButton,
             store.value(QStringLiteral("ColorMap"), QStringLiteral("Jet")).toString());
  errorBarCheck->setChecked(store.value(QStringLiteral("ErrorBarStatus"), true).toBool());
  selectText(
      errorBarTypeCombo,
      store.value(QStringLiteral("ErrorBarType"), QStringLiteral("Standard error")).toString());
}

void QVornaStatsDialog::OnMoreLessButton(bool on) {
  moreLessButton->setText(on ? tr("less ...") : tr("more ..."));
}

void QVornaStatsDialog::OnClipBoardRCommands(QString text) {
  QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QVornaStatsDialog::OnCopyRCode() {}

void QVornaStatsDialog::OnPostHoc() {}

void QVornaStatsDialog::OnChangeDesign() {
  QVornaMainWindow::QVornaMain* window = links.mainWindow;
  // The design is changed in the calculate dialog over the averages it was run on: without them
  // it would not open, and closing this window would be the only answer.
  if (window && (!window->doc || window->doc->dataSets.isEmpty())) {
    refuse(tr("There is no design to change: open the averages or wavelets (the analysis "
              "VIEWAVERAGE or VIEWWAVELET, then File > Open datafile) and run an ANOVA or a "
              "t-test first."));
    return;
  }
  accept();
  if (!window)
    return;
  // The design of what the window shows: a t-test's is its page of the calculate dialog.
  callForCalculationType(
      window, resultCalculationType, &QVornaMainWindow::QVornaMain::OnTTestWithPermutations,
      &QVornaMainWindow::QVornaMain::OnTTest, &QVornaMainWindow::QVornaMain::OnANOVA);
}

void QVornaStatsDialog::OnReRunANOVA() {
  QVornaCalculateDialog* calculate = links.calculateDialog;
  const int type = resultCalculationType;
  // A rerun repeats the calculate dialog's last ANOVA, or the t-test the window shows. Before
  // one ran its design names no result file, and a run would only end in a log line about a
  // file without a name.
  if (calculate && !hasDesignToRerun(calculate->factorialDesign)) {
    refuse(showsTTest() ? tr("There is no t-test to rerun! Run a t-test first (Tools > ERP/ERF "
                             "tools > t-Test).")
                        : tr("There is no ANOVA design to rerun! Run an ANOVA first (Tools > "
                             "ERP/ERF tools > ANOVA)."));
    return;
  }
  Q_EMIT finishANOVAThread();
  accept();
  if (!calculate)
    return;
  const auto run = [calculate, type] {
    callForCalculationType(calculate, type, &QVornaCalculateDialog::OnRunTTestWithPermutations,
                           &QVornaCalculateDialog::OnRunTTest, &QVornaCalculateDialog::OnRunANOVA);
  };
  // The thread's loop ends asynchronously; a start while it still runs would do nothing, so
  // the run waits for its end.
  if (calculate->rThread.isRunning()) {
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(&calculate->rThread, &QThread::finished, calculate, [run, once] {
      QObject::disconnect(*once);
      run();
    });
  } else {
    run();
  }
}

bool QVornaStatsDialog::hasDesignToRerun(const FactorialDesign& d) {
  // The results go to a file in the study folder; an unset one reads back as "0".
  return !d.ResultFile.trimmed().isEmpty() && QDir::isAbsolutePath(d.ResultFile);
}

void QVornaStatsDialog::accept() { QDialog::accept(); }

void QVornaStatsDialog::reject() { QDialog::reject(); }

void QVornaStatsDialog::done(int r) { QDialog::done(r); }

void QVornaStatsDialog::closeEvent(QCloseEvent* e) {
  saveSettings();
  Q_EMIT finishANOVAThread();
  QDialog::closeEvent(e);
}

void QVornaStatsDialog::hideEvent(QHideEvent* e) {
  saveSettings();
  Q_EMIT finishANOVAThread();
  QWidget::hideEvent(e);
}

void QVornaStatsDialog::refuse(const QString& text) {
  QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle, text);
}

void QVornaStatsDialog::OnOpenRSession() {
  const QString designFolder = folderOf(design->DesignFile);
  auto* process = new QProcess(this);
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow);
  const QString rHome = !rSession.rHome.isEmpty() ? rSession.rHome
                        : settings                ? settings->rHome
                                                  : ApplicationSettings().rHome;

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("R_HOME"), rHome);
  environment.insert(QStringLiteral("R_USER"), QDir::cleanPath(designFolder));

  const QString binFolder = QDir::cleanPath(rHome + QStringLiteral("/bin"));
  if (!QFileInfo(binFolder).isDir()) {
    refuse(tr("R_HOME directory does not exist - please reset!\n") + QStringLiteral("\n") + rHome);
    return;
  }
  const QString program = QDir(binFolder).filePath(QStringLiteral("R"));
  if (!QFileInfo(program).isFile()) {
    QVornaUi::showMessage(links.mainWindow, QMessageBox::Critical, windowTitle(),
                          tr("R could not be located in R_HOME\nor in it's subfolders!\n") + rHome);
    return;
  }
  // R runs in a terminal of its own: the console session is what the user works in.
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
      refuse(tr("The R session could not be started:\n") + process->errorString());
  });
  process->setWorkingDirectory(folderOf(design->DataFile));
  process->setProcessEnvironment(environment);
  process->start(
      rSession.terminal,
      {QStringLiteral("-e"), program, QStringLiteral("--restore"), QStringLiteral("--save")},
      QIODevice::ReadWrite);
}

} // namespace QVornaDialogs
