// Every R-wave edit of the graphics view (insert, delete, move) before the first beat, at the
// first, in the middle, at the last and past it, on the R waves as the R-wave stage leaves them:
// each beat that has a successor holds the interval to it in the RR series, in the curve the
// view draws of it, after undo and redo, and in the rows the save stores in the study's SQLite
// results, read back from the file. Only the beats the user set missing hold none.
#include "analysisthreadtest.h"
#include "ecgeditfixture.h"
#include "taskresponder.h"
#include "views/qvornagraphicsaxes.h"
#include "vornatest.h"

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QUndoStack>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGraphicsPathItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using vornaTest::EcgEditWindow;
using vornaTest::kNaN;

// The beats every case starts from (s), on 20 s of ECG at 100 Hz.
const std::vector<double> kBeats{2.0, 2.9, 3.7, 4.6, 5.4, 6.3, 7.1};

// One edit as the user makes it: a context-menu insertion or deletion at a pressed time, a
// dragged R-wave marker (the beat at `at` moved by `by` seconds), or a beat set missing.
enum class Kind { Insert, Delete, Move, SetMissing };
struct Edit {
  Kind kind;
  double at; // s
  double by; // s, moves only
};
Edit insertAt(double t) { return {Kind::Insert, t, 0.0}; }
Edit deleteAt(double t) { return {Kind::Delete, t, 0.0}; }
Edit moveBeat(double beat, double by) { return {Kind::Move, beat, by}; }
Edit setMissing(double beat) { return {Kind::SetMissing, beat, 0.0}; }

struct Case {
  const char* what;
  std::vector<Edit> edits;
};

// The index of the beat at time t (s).
int beatAt(EcgEditWindow& w, double t) {
  const std::vector<double> r = w.rTimes();
  const auto it = std::min_element(
      r.begin(), r.end(), [t](double a, double b) { return std::abs(a - t) < std::abs(b - t); });
  return int(it - r.begin());
}

void apply(EcgEditWindow& w, const Edit& e) {
  switch (e.kind) {
  case Kind::Insert:
    w.pressAt(e.at);
    w.window->actionInsert->trigger();
    break;
  case Kind::Delete:
    w.pressAt(e.at);
    w.window->actionDelete->trigger();
    break;
  case Kind::Move: {
    // The whole recording is shown: the marker of beat k is the k-th shown one.
    const double perUnit = w.window->doc->graphicsScales->timePerUnit;
    w.view->axesList[EcgEditWindow::kEcg]->commitEventDrag(beatAt(w, e.at), e.by / perUnit, 0, 0.0);
    break;
  }
  case Kind::SetMissing:
    w.pickEvent(0, beatAt(w, e.at));
    w.window->actionSetMissingEvent->trigger();
    break;
  }
}

// The intervals (ms) the beats at `r` (s) have: to the next beat, none for the last and for the
// beats the user set missing (their times in `missing`).
std::vector<double> intervalsOf(const std::vector<double>& r, const std::vector<double>& missing) {
  std::vector<double> out(r.size(), kNaN);
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    const bool unset = std::none_of(missing.begin(), missing.end(),
                                    [&](double m) { return std::abs(m - r[i]) < 1e-9; });
    if (unset)
      out[i] = (r[i + 1] - r[i]) * 1000.0;
  }
  return out;
}

// The points of the RR curve as drawn, in seconds and milliseconds.
std::vector<QPointF> drawnIntervals(EcgEditWindow& w) {
  const QVornaPlot::QVornaGraphicsAxes& axes = *w.view->axesList[EcgEditWindow::kRr];
  const QVornaPlot::QVornaGraphicsAxesSettings& s =
      *w.window->doc->graphicsAxesSettings[EcgEditWindow::kRr];
  const QVornaPlot::QVornaGraphicsScales& scales = *w.window->doc->graphicsScales;
  std::vector<QPointF> out;
  if (axes.curveItems.isEmpty() || !axes.curveItems.front()->isVisible())
    return out;
  const QPainterPath path = axes.curveItems.front()->path();
  const QTransform toScene = axes.curveItems.front()->sceneTransform();
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPointF p = toScene.map(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    out.emplace_back((p.x() - s.plotRect.left()) * scales.timePerUnit + scales.tMin,
                     s.yMin + (s.plotRect.bottom() - p.y()) * s.amplitudePerUnit);
  }
  return out;
}

// The beats of the stored rows in time order: R time (s) and interval (ms, NULL as NaN), read
// from the file through a connection of its own.
std::vector<std::pair<double, double>> storedBeats(const QString& file) {
  std::vector<std::pair<double, double>> out;
  const QString connection = QStringLiteral("rwaveintervals-read");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(file);
    EXPECT_TRUE(db.open()) << file.toStdString();
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(
        QStringLiteral("SELECT ECG_RMAXTIME, ECG_IBI FROM ecg ORDER BY time_abs, millisecond")));
    while (q.next())
      out.emplace_back(q.value(0).toDouble(), q.value(1).isNull() ? kNaN : q.value(1).toDouble());
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(connection);
  return out;
}

// The menu's Save at the R-wave stage, as the job runs it: the ECG engine's save of the edited
// data into the study's SQLite results. The results file, empty when the save failed.
QString saveEdits(EcgEditWindow& w, const std::string& name) {
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  vornaTest::attachThread(thread, queue, channel, *w.window->doc);
  queue.currentStage = 1;
  thread.analysisType = QVorna::ECG;
  thread.selection.dataSetIndex = 0;
  const QString study = QString::fromStdString(
      vornaTest::scratchFile("rwaveintervals/" + name, "x").parent_path().string());
  QDir(study).removeRecursively();
  QDir().mkpath(study);
  thread.studyFolder = study;
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  // The database stage of the job has registered the recording's subject and session.
  vornaData::vornaDataSet& ds = *w.window->doc->dataSets.front();
  ds.subjectNumber = 7;
  ds.runNumber = 2;
  EXPECT_TRUE(thread.initResultsDatabase(QVorna::ECG));
  if (thread.database) {
    QSqlQuery q(*thread.database);
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO subjects (subject) VALUES (7);")));
    EXPECT_TRUE(q.exec(
        QStringLiteral("INSERT INTO sessions (subject_session, sessionnum) VALUES (7, 2);")));
  }
  thread.database.reset();
  QSqlDatabase::removeDatabase(thread.databaseConnectionName());

  thread.saveEdited = true;
  bool stopped = false;
  const QString result = thread.runEcgAnalysis(&stopped, 1, 0);
  EXPECT_TRUE(result.isEmpty()) << result.toStdString();
  EXPECT_FALSE(stopped);
  EXPECT_TRUE(
      channel.logLines.join(QLatin1Char('\n')).contains(QStringLiteral("successfully saved")))
      << channel.logLines.join(QLatin1Char('\n')).toStdString();
  return result.isEmpty() ? study + QStringLiteral("/results.sqlite") : QString();
}

TEST(GraphicsRWaveIntervals,
     EveryEditAnywhereLeavesEachBeatWithASuccessorItsIntervalShownAndSaved) {
  const Case cases[] = {
      {"insert before the first", {insertAt(1.3)}},
      {"insert after the first", {insertAt(2.4)}},
      {"insert in the middle", {insertAt(5.0)}},
      {"insert before the last", {insertAt(6.7)}},
      {"insert after the last", {insertAt(18.78)}},
      {"delete from before the first", {deleteAt(1.0)}},
      {"delete the first", {deleteAt(2.1)}},
      {"delete in the middle", {deleteAt(4.7)}},
      {"delete the last", {deleteAt(7.2)}},
      {"delete from after the last", {deleteAt(15.0)}},
      {"move the first before where it was", {moveBeat(2.0, -0.8)}},
      {"move the first", {moveBeat(2.0, 0.3)}},
      {"move one in the middle", {moveBeat(4.6, 0.2)}},
      {"move the last", {moveBeat(7.1, -0.3)}},
      {"move the last past where it was", {moveBeat(7.1, 5.0)}},
      {"insert after the last, then move the beat it follows",
       {insertAt(18.78), moveBeat(7.1, 0.2)}},
      {"insert after the last, then move the new one", {insertAt(18.78), moveBeat(18.78, -1.0)}},
      {"insert after the last twice", {insertAt(12.0), insertAt(18.78)}},
      {"insert after the last, then delete the new one", {insertAt(18.78), deleteAt(19.0)}},
      {"delete the last, then insert after the new last", {deleteAt(7.2), insertAt(9.0)}},
      {"set one missing, then delete it", {setMissing(4.6), deleteAt(4.7)}},
      {"set one missing, then delete the next", {setMissing(4.6), deleteAt(5.5)}},
      {"set one missing, then insert after it", {setMissing(4.6), insertAt(5.0)}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EcgEditWindow w(EcgEditWindow::AfterRWaveStage{}, kBeats);
    w.showRange(0.0, 20.0);
    std::vector<double> missing;
    for (const Edit& e : c.edits) {
      if (e.kind == Kind::SetMissing)
        missing.push_back(e.at);
      apply(w, e);
    }
    ASSERT_EQ(w.edits().count(), int(c.edits.size())) << "every edit is one entry";
    const std::vector<double> r = w.rTimes();
    const std::vector<double> expected = intervalsOf(r, missing);
    EXPECT_TRUE(vornaTest::sameSeries(w.rrTimes(), r));
    EXPECT_TRUE(vornaTest::sameSeries(w.rr(), expected, 1e-6))
        << testing::PrintToString(w.rr()) << " for the beats " << testing::PrintToString(r);

    // The RR curve has a point at every interval.
    const std::vector<QPointF> drawn = drawnIntervals(w);
    for (size_t i = 0; i < r.size(); ++i) {
      if (std::isnan(expected[i]))
        continue;
      const bool shown = std::any_of(drawn.begin(), drawn.end(), [&](const QPointF& p) {
        return std::abs(p.x() - r[i]) < 1e-6 && std::abs(p.y() - expected[i]) < 1e-3;
      });
      EXPECT_TRUE(shown) << "no point of the beat at " << r[i] << " s, " << expected[i] << " ms";
    }

    // Undone and redone, every entry gives the same series.
    for (size_t k = 0; k < c.edits.size(); ++k)
      w.window->actionUndo->trigger();
    EXPECT_TRUE(vornaTest::sameSeries(w.rTimes(), kBeats));
    EXPECT_TRUE(vornaTest::sameSeries(w.rr(), intervalsOf(kBeats, {})));
    EXPECT_TRUE(w.events().back().EventExcluded) << "the last R wave has no interval again";
    for (size_t k = 0; k < c.edits.size(); ++k)
      w.window->actionRedo->trigger();
    EXPECT_TRUE(vornaTest::sameSeries(w.rTimes(), r));
    EXPECT_TRUE(vornaTest::sameSeries(w.rr(), expected, 1e-6));

    // Saved and read back: one row per beat with the same interval.
    const QString file = saveEdits(w, std::to_string(++number));
    ASSERT_FALSE(file.isEmpty());
    const std::vector<std::pair<double, double>> rows = storedBeats(file);
    ASSERT_EQ(rows.size(), r.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_NEAR(rows[i].first, r[i], 1e-9) << i;
      EXPECT_TRUE(vornaTest::sameSeries({rows[i].second}, {expected[i]}, 1e-6))
          << "row " << i << " at " << r[i] << " s holds " << rows[i].second << " ms, not "
          << expected[i];
    }
  }
}

} // namespace
