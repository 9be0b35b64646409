#pragma once
// The ANOVA (or t-test) results window: the latest result document of the design's result file,
// the data file, the factors that can be dragged into the "Group order" list, and the plot
// controls that "Graph" reads; from it the user re-runs the ANOVA or the t-test, changes its
// design or opens an R session.
// One for the program's whole run, modeless; every hide emits finishANOVAThread, which ends the
// statistics thread's event loop.

#include "dialogs/calculate/factorialdesign.h"
#include "mainwindow/componentlinks.h"
#include "statistics/qvornarthreaddriver.h"
#include "ui_qvornastatsdialog.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>

#include <armadillo>
#include <memory>

namespace QVornaDialogs {

class QVornaStatsDialog : public QDialog, public Ui::QVornaStatsDlg {
  Q_OBJECT

public:
  explicit QVornaStatsDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaStatsDialog() override;

  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // Copies the design, then fills the colour maps for its backend.
  void setDesign(const FactorialDesign& design);
  // Shows the result file's last document, the data file, the stored settings and the design's
  // factors in the short form, then shows the dialog.
  void loadResults();
  // Before any run of the program's session: the last result document of the study in
  // `studyFolder` with the design of its last run ("RDesign.txt", which names the document's
  // file), shown as after that run; false, with nothing changed or shown, when the study holds
  // no result document.
  bool loadStudyResults(const QString& studyFolder);
  // The design as the window shows it for a request of `type`: a t-test's document has no
  // factors to group by and read no data file.
  static FactorialDesign shownDesign(FactorialDesign design, int type);
  // Eight maps of the program's own backend ("VORNA"), else six R palettes.
  void fillColorMaps(const QString& backend);
  // The factors of the last single ANOVA on the program's engines, handed over in the GUI
  // thread; the graphs take level labels from them.
  void takeAnovaResults(const QList<QVornaDataProcessing::AnovaFactor>& within,
                        const QList<QVornaDataProcessing::AnovaFactor>& between);

  // Whether a design has run, so that Rerun ANOVA has something to repeat: it names the
  // result file of its run.
  static bool hasDesignToRerun(const FactorialDesign& design);

  // The settings store's keys.
  static QString geometryKey() { return QStringLiteral("StatsDialogGeometry"); }

  std::unique_ptr<FactorialDesign> design; // owned; the design of the last ANOVA
  // The request whose document loadResults shows (1 ANOVA, 7 t-test, 8 t-test with
  // permutations): the title, the rerun and the change of design follow it.
  int resultCalculationType = 1;
  bool showsTTest() const { return resultCalculationType == 7 || resultCalculationType == 8; }
  QString resultsHtml;
  QList<QVornaDataProcessing::AnovaFactor> withinFactors;
  QList<QVornaDataProcessing::AnovaFactor> betweenFactors;
  // Subjects x cells of the last sensor-group by interval export, copied in after the export.
  arma::Mat<double> cellTable;
  // How an R session starts: the terminal it runs in, and R's home folder (empty: the
  // application settings' rHome). Tests point both elsewhere.
  struct RSessionLaunch {
    QString terminal = QStringLiteral("x-terminal-emulator");
    QString rHome;
  } rSession;

Q_SIGNALS:
  void newStatsDialogTask(QStringList commands, QString taskType);
  void finishANOVAThread();
  void copyRCode();

public Q_SLOTS:
  void OnOpenRSession();
  void OnCopyRCode();
  void OnPostHoc();
  void OnGraphs();
  void OnReRunANOVA();
  void accept() override;
  void reject() override;
  void done(int r) override;
  void OnMoreLessButton(bool on);
  void OnClipBoardRCommands(QString text);
  void OnChangeDesign();

protected:
  void closeEvent(QCloseEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  void saveSettings() const;
  void restoreSettings();
  // The in-program graph of the grouping list's factors (1 to 4), saved as the design's SVG file.
  void drawGraphs();
  // The plot script's commands for R over Rserve (1 to 4 grouping factors), or a message.
  void sendRserveGraph();
  void refuse(const QString& text);
};

} // namespace QVornaDialogs
