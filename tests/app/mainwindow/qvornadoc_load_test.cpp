// Direct-load support of the document: the job's sensor configuration and the load log header.
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtNetwork/QHostInfo>

namespace {

class DocumentLoad : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    initVornaResources();
    window = std::make_unique<QVornaMainWindow::QVornaMain>(nullptr, Qt::WindowFlags(), nullptr);
    doc = window->doc;
    doc->logger = window->QVLog;
  }
  QStringList shownLines() {
    QStringList lines = window->QVLog->logEdit->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
      lines.removeLast();
    return lines;
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaMainWindow::QVornaDoc* doc = nullptr;
};

TEST_F(DocumentLoad, LogHeaderNamesTypeFormatAndMachine) {
  const QDateTime start(QDate(2026, 3, 4), QTime(5, 6, 7));
  const struct {
    int type, format;
    QString typeName, formatName;
  } cases[] = {{QVorna::VIEWAVERAGE, QVorna::DRIMS, "VIEWAVERAGE", "DRIMS"},
               {QVorna::UnknownAnalysis, QVorna::GTEC, "UnknownAnalysis", "GTEC"},
               {QVorna::ECG, QVorna::UnknownDataFormat, "ECG", "UnknownDataFormat"}};
  for (const auto& c : cases) {
    window->QVLog->clear();
    doc->writeLoadLogHeader(start, c.type, c.format);
    const QStringList lines = shownLines();
    // The second line is long: the log breaks it near 80 characters at a blank.
    ASSERT_GE(lines.size(), 2);
    const QString machine = lines.mid(1).join(QString());
    // The bold markup is rendered, not shown as text.
    EXPECT_EQ(lines[0],
              " 04.03.2026, 05:06:07,   VORNA (Qt version) 2.1 " + c.typeName + " analysis log:");
    EXPECT_TRUE(machine.startsWith("using " + c.formatName +
                                   " datafiles on a 64-bit little "
                                   "endian host (" +
                                   QHostInfo::localHostName() + ") running "))
        << machine.toStdString();
  }
}

TEST_F(DocumentLoad, SensorConfigurationOfTheJobBeingLoaded) {
  for (const char* name : {"first.vcfg", "second.vcfg"}) {
    auto job = window->jobDispatcher->newJob();
    job->importSelection.sensorConfig.SourceFilePath = vornaIo::vornaString(name);
    window->analysisJobs.jobs.push_back(std::move(job));
    window->analysisJobs.jobFiles << QString();
  }
  window->analysisJobs.jobsStarted = 1;
  doc->sensorConfigFromCurrentDataSet();
  EXPECT_EQ(doc->sensorConfig.SourceFilePath.toQString(), QStringLiteral("second.vcfg"));
  // A copy: later changes of the job do not reach the document.
  window->analysisJobs.jobs[1]->importSelection.sensorConfig.SourceFilePath =
      vornaIo::vornaString("changed.vcfg");
  EXPECT_EQ(doc->sensorConfig.SourceFilePath.toQString(), QStringLiteral("second.vcfg"));
  // No job at the index: nothing changes.
  window->analysisJobs.jobsStarted = 2;
  doc->sensorConfigFromCurrentDataSet();
  EXPECT_EQ(doc->sensorConfig.SourceFilePath.toQString(), QStringLiteral("second.vcfg"));
}

} // namespace
