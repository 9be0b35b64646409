// A results server that goes away in the middle of a save, on a PostgreSQL and a MariaDB server
// of the test's own: for each of the ECG, EDA, startle and marker saves, a second save of a
// recording loses its server after its rows went out and before they were committed. The save
// fails and says so, the earlier rows stay as they were (nothing of the second save, none of
// its deletions), the document keeps the recording, and once the server is back the next save
// stores the new rows.
#include "logreaction.h"
#include "resultsservers.h"
#include "resultswriter.h"

#include <QtCore/QCoreApplication>
#include <QtSql/QSqlRecord>

using vornaTest::Backend;

namespace {

class ResultsOutage : public testing::TestWithParam<Backend> {
protected:
  void SetUp() override {
    vornaTest::application();
    // The shared servers tell that this machine runs servers for the tests.
    QString sharedPort, sharedPassword;
    if (!vornaTest::serverLoginFromEnvironment(GetParam(), sharedPort, sharedPassword))
      GTEST_SKIP() << "no database server: these tests run through scripts/test.sh, which "
                      "starts PostgreSQL and MariaDB";
    server = std::make_unique<vornaTest::OwnResultsServer>(GetParam());
    ASSERT_EQ(server->error(), QString()) << server->scriptOutput().toStdString();
  }
  void TearDown() override {
    if (QSqlDatabase::contains(checkName))
      QSqlDatabase::removeDatabase(checkName);
    server.reset();
  }

  // Every row of the channel in `table`, all columns as texts, in a fixed order.
  QStringList tableRows(const QString& table, const QString& channelName) {
    QStringList out;
    {
      QSqlDatabase db =
          QSqlDatabase::contains(checkName)
              ? QSqlDatabase::database(checkName, false)
              : QSqlDatabase::addDatabase(vornaTest::backendDriver(GetParam()), checkName);
      db.setHostName(QStringLiteral("127.0.0.1"));
      db.setPort(server->port().toInt());
      db.setUserName(QStringLiteral("vorna"));
      db.setPassword(server->password());
      db.setDatabaseName(kDatabase);
      if (!db.open()) {
        ADD_FAILURE() << db.lastError().text().toStdString();
        return out;
      }
      const QVornaDataProcessing::ResultsStatement names(db);
      QSqlQuery q(db);
      q.prepare(QStringLiteral("SELECT * FROM ") + names.table(table) + QStringLiteral(" WHERE ") +
                names.quoted(QVornaDataProcessing::ResultsStatement::keyColumns(table)[2]) +
                QStringLiteral(" = ?"));
      q.addBindValue(channelName);
      if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
      while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
          fields << q.value(i).toString();
        out << fields.join(u'|');
      }
      out.sort();
      db.close();
    }
    return out;
  }
  std::map<QString, QStringList> snapshot(const vornaTest::WrittenAnalysis& a,
                                          const QString& channelName) {
    std::map<QString, QStringList> out;
    for (const auto& [table, perRun] : a.rowsPerRun)
      out[table] = tableRows(table, channelName);
    return out;
  }

  const QString kDatabase = QStringLiteral("outage");
  const QString checkName = QStringLiteral("outage-check");
  std::unique_ptr<vornaTest::OwnResultsServer> server;
};

TEST_P(ResultsOutage, ASaveThatLosesItsServerFailsClearlyWritesNothingAndTheNextSaveStores) {
  const QString folder =
      QString::fromStdString(vornaTest::scratchFile("resultsoutage", "x").parent_path().string());
  // Where each save stands when its server goes: its rows sent, not yet committed.
  const std::map<unsigned, QStringList> haltAt = {
      {QVorna::ECG, {"INSERT INTO", "ecg_analysis"}},
      {QVorna::EDA, {"INSERT INTO", "eda_analysis"}},
      {QVorna::STARTLE, {"commiting SQL transaction ..."}},
      {QVorna::MARKER, {"commiting SQL transaction ..."}}};
  for (const vornaTest::WrittenAnalysis& a : vornaTest::writtenAnalyses()) {
    SCOPED_TRACE(a.rowsPerRun.begin()->first.toStdString());
    const QString channelName = QStringLiteral("C%1").arg(a.type);
    vornaTest::ResultsWriter w(GetParam(), server->port(), server->password(), kDatabase, folder);
    w.putRecording(a.type, 3, 1, channelName, 10.0);
    QString stage = w.databaseStage();
    if (!stage.isEmpty() && !w.sqlTexts.isEmpty() &&
        w.sqlTexts.back().contains(QLatin1String("please restart analysis!"))) {
      w.sqlTexts.clear();
      stage = w.databaseStage(); // the first run made the database
    }
    ASSERT_EQ(stage, QString()) << w.sqlTexts.join(u'|').toStdString();
    ASSERT_EQ(w.save(), QString()) << w.sqlTexts.join(u'|').toStdString();
    const std::map<QString, QStringList> before = snapshot(a, channelName);
    for (const auto& [table, perRun] : a.rowsPerRun)
      ASSERT_EQ(before.at(table).size(), perRun) << table.toStdString();

    // The second save, with other values; the server goes in the middle.
    w.putRecording(a.type, 3, 1, channelName, 20.0);
    w.sqlTexts.clear();
    const arma::vec recorded = w.doc.dataSets.front()->dataTraces.front()->Data;
    QString failed;
    bool halted = false, haltedOk = false;
    {
      // The log tells where the save is.
      const QStringList parts = haltAt.at(a.type);
      vornaTest::LogReaction halt([&](const QString& line) {
        if (halted)
          return;
        for (const QString& p : parts)
          if (!line.contains(p))
            return;
        halted = true;
        haltedOk = server->halt();
      });
      failed = w.save();
    }
    ASSERT_TRUE(halted) << "the save never reached the point where the server goes";
    ASSERT_TRUE(haltedOk) << server->scriptOutput().toStdString();
    EXPECT_NE(failed, QString());
    EXPECT_FALSE(failed.contains(QLatin1String("successfully")));
    EXPECT_EQ(w.sqlTexts.size(), 1) << w.sqlTexts.join(u'|').toStdString();
    // The document still holds what the next save stores.
    ASSERT_FALSE(w.doc.dataSets.isEmpty());
    EXPECT_TRUE(arma::approx_equal(w.doc.dataSets.front()->dataTraces.front()->Data, recorded,
                                   "absdiff", 0.0));

    ASSERT_TRUE(server->resume()) << server->scriptOutput().toStdString();
    EXPECT_EQ(snapshot(a, channelName), before);

    w.sqlTexts.clear();
    ASSERT_EQ(w.save(), QString()) << w.sqlTexts.join(u'|').toStdString();
    EXPECT_TRUE(w.sqlTexts.isEmpty()) << w.sqlTexts.join(u'|').toStdString();
    const std::map<QString, QStringList> after = snapshot(a, channelName);
    for (const auto& [table, perRun] : a.rowsPerRun)
      EXPECT_EQ(after.at(table).size(), perRun) << table.toStdString();
    EXPECT_NE(after, before);
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, ResultsOutage,
                         testing::Values(Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

} // namespace
