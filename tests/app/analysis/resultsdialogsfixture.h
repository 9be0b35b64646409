#pragma once
// The results-database dialogs on one of the three backends: the delete data and segments dialog
// and the timing editor linked to the test bench's document, with steps that fill the database
// as the analyses would.

#include "dialogs/qvornadeletedatadialog.h"
#include "dialogs/qvornatimingeditordialog.h"
#include "docks/qvornabatchmanager.h"
#include "resultsdbfixture.h"
#include "vornatest.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QTableWidget>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace vornaTest {

class ResultsDialogs : public vornaTest::ResultsDbTest {
protected:
  void SetUp() override {
    ResultsDbTest::SetUp();
    if (IsSkipped())
      return;
    doc.studyDefinition = thread.studyDefinition;
    doc.studyDefinition.filePath = folder + QStringLiteral("qvornadef.ini");
    deleteDialog.links.doc = &doc;
    deleteDialog.links.batchManager = &manager;
    editor.links.doc = &doc;
    editor.links.batchManager = &manager;
  }
  void TearDown() override {
    // The dialogs' connections go before the server databases are dropped.
    deleteOwner.reset();
    editorOwner.reset();
    ResultsDbTest::TearDown();
  }

  // The schema of a study that ran ECG, EDA, startle and marker analyses.
  void createTables(std::initializer_list<unsigned> types) {
    for (const unsigned t : types)
      ASSERT_TRUE(thread.initResultsDatabase(t)) << sqlTexts.join('|').toStdString();
  }
  void addEcg(int subject, int session) {
    registerRecording(subject, session);
    ASSERT_EQ(insertRow(QStringLiteral("ecg"), 1.5, QStringLiteral("ECG"), {}, subject, session),
              QString());
  }
  // A marker row of `tag` at `start` s (time of day), condition `condition` (null: NULL).
  void addMarker(int subject, int session, const QString& tag, double start, double end,
                 const QVariant& condition, int index = 0) {
    registerRecording(subject, session);
    const double whole = std::floor(end);
    ASSERT_EQ(
        insertRow(QStringLiteral("marker"), start, QStringLiteral("Status"),
                  {{QStringLiteral("tag"), tag},
                   {QStringLiteral("endtime"), QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC)
                                                   .addSecs(static_cast<qint64>(whole))},
                   {QStringLiteral("endtimemillisecond"), (end - whole) * 1000.0},
                   {QStringLiteral("segmentindex"), index},
                   {QStringLiteral("condition"), condition}},
                  subject, session),
        QString());
  }
  QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
      out << combo->itemText(i);
    return out;
  }
  // Rows of the delete table: "subject|found|checked|enabled".
  QStringList rows() {
    QStringList out;
    const QTableWidget* t = deleteDialog.deleteDataTable;
    for (int r = 0; r < t->rowCount(); ++r)
      out << t->item(r, 1)->text() + QLatin1Char('|') + t->item(r, 2)->text() + QLatin1Char('|') +
                 (t->item(r, 0)->checkState() == Qt::Checked ? QStringLiteral("checked")
                                                             : QStringLiteral("unchecked")) +
                 QLatin1Char('|') +
                 (t->item(r, 0)->flags().testFlag(Qt::ItemIsEnabled) ? QStringLiteral("enabled")
                                                                     : QStringLiteral("grey"));
    return out;
  }
  void check(int row, bool on) {
    deleteDialog.deleteDataTable->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // Screenshots stay in the build folder to be looked at.
  QString outputFile(const char* name) {
    return QDir(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL)).filePath(QLatin1String(name));
  }

  QApplication& app = vornaTest::application(); // before any widget
  QVornaDockWidgets::QVornaBatchManager manager;
  std::unique_ptr<QVornaDialogs::QVornaDeleteDataDialog> deleteOwner =
      std::make_unique<QVornaDialogs::QVornaDeleteDataDialog>();
  std::unique_ptr<QVornaDialogs::QVornaTimingEditorDialog> editorOwner =
      std::make_unique<QVornaDialogs::QVornaTimingEditorDialog>();
  QVornaDialogs::QVornaDeleteDataDialog& deleteDialog = *deleteOwner;
  QVornaDialogs::QVornaTimingEditorDialog& editor = *editorOwner;
};

} // namespace vornaTest
