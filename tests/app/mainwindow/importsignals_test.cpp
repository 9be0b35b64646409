// A recording opened interactively through the main window goes through the import-signals
// dialog: the user's roles reach the job and the run, Cancel starts an empty session, and the
// dialog's offscreen picture for an ECG import.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "formats/timingset.h"
#include "mainwindow/qvornamain.h"
#include "parameterdialogtest.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaimportsignalstableview.h"

#include <gtest/gtest.h>

#include <QtCore/QMutexLocker>
#include <QtCore/QSettings>
#include <QtGui/QImage>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>

#include <cmath>
#include <filesystem>

namespace {

// 10 s of EDF at 250 Hz: an ECG-like train of spikes (1 Hz) on "EKG", slow waves on the others.
QString writeRecording() {
  edfFixture::File f;
  f.bdf = false;
  const int rate = 250;
  const char* labels[] = {"EKG", "GSR", "Resp"};
  for (int c = 0; c < 3; ++c) {
    edfFixture::Signal s{labels[c], rate, "-1000", "1000", "-32768", "32767", {}};
    for (int i = 0; i < 10 * rate; ++i) {
      const double t = double(i) / rate;
      const double v = c == 0 ? (i % rate < 5 ? 30000.0 : 500.0 * std::sin(2 * M_PI * t))
                              : 8000.0 * std::sin(2 * M_PI * (0.2 + c * 0.1) * t);
      s.digital.push_back(static_cast<int32_t>(v));
    }
    f.signals.push_back(s);
  }
  const auto path = vornaTest::scratchFile("importsignals", "s01.edf");
  vornaTest::writeBytes(path, edfFixture::image(f));
  return QString::fromStdString(path.string());
}

class ImportSignals : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    QSettings(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)")).clear();
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::ECG, false);
    // No candidate among the file's channels: the user names the ECG channel.
    window->doc->studyDefinition.CHANNELNAMING_EcgLabels = {QStringLiteral("ECG")};
    recording = writeRecording();
  }
  void TearDown() override { vornaTest::waitUntilIdle(*window, 20000); }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QString recording;
};

TEST_F(ImportSignals, UsersEcgChannelReachesTheJobAndTheRun) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaDialogs::QVornaImportSignalsDialog* dialog = window->importSignalsDialog;
  const QString png = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/importsignals-ecg.png");
  QImage picture;
  QRgb shade = 0, plain = 0;
  const auto script = [&] {
    QStandardItemModel* model = dialog->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_FALSE(dialog->okButton->isEnabled());
    // The user checks EKG, opens its usage with one click and chooses "ecg".
    model->item(0, 0)->setCheckState(Qt::Checked);
    QVornaWidgets::QVornaImportSignalsTableView* view = dialog->channelView;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(model->index(0, 1)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(model->index(0, 2)).center());
    auto* combo = view->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible());
    combo->setCurrentIndex(combo->findText(QStringLiteral("ecg")));
    EXPECT_EQ(model->item(0, 2)->text(), QStringLiteral("ecg"));
    view->setFocus();       // closes the editor
    view->clearSelection(); // the shade shows, not the selection's colour
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->okButton->isEnabled());
    picture = dialog->grab().toImage();
    picture.save(png);
    const QRect checkedRate = view->visualRect(model->index(0, 1));
    const QRect plainRate = view->visualRect(model->index(1, 1));
    const QPoint offset = view->viewport()->mapTo(dialog, QPoint(0, 0));
    shade = picture.pixel(offset + QPoint(checkedRate.right() - 4, checkedRate.center().y()));
    plain = picture.pixel(offset + QPoint(plainRate.right() - 4, plainRate.center().y()));
    vornaTest::click(dialog->okButton);
  };
  // The script ends the dialog; a failed check in it must not leave the dialog waiting.
  vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget&) {
    script();
    if (dialog->isVisible())
      dialog->reject();
  });
  window->openDataFile(recording, true, true, 23);
  ASSERT_EQ(answerer.answered, 1);

  // The picture: the file, "ECG", three rows, the checked one shaded.
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(520, 648));
  EXPECT_TRUE(dialog->filePathLabel->text().endsWith(QStringLiteral("s01.edf")));
  EXPECT_TRUE(dialog->analysisTypeLabel->text().endsWith(QStringLiteral("ECG")));
  EXPECT_EQ(qRed(shade), 0xaa);
  EXPECT_EQ(qGreen(shade), 0xaa);
  EXPECT_EQ(qBlue(shade), 0xaa);
  EXPECT_NE(plain, shade);

  ASSERT_FALSE(window->currentImportSelection.failed)
      << window->currentImportSelection.messages.join('\n').toStdString();
  EXPECT_TRUE(window->currentImportSelection.interactive);
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    ASSERT_EQ(window->analysisJobs.jobs.size(), 1u);
    const ImportSignalsSelection& job = window->analysisJobs.jobs.front()->importSelection;
    ASSERT_EQ(job.channels.size(), 1);
    EXPECT_EQ(job.channels[0].channel, 0);
    EXPECT_EQ(job.roles, QList<int>{0});
  }
  // Whatever the run asks afterwards is answered with Ok.
  // (The window's own button: the filter dialog holds a hidden design dialog with its own.)
  vornaTest::ModalAnswerer rest([](QWidget& w) {
    for (const char* name : {"okButton", "buttonOk"})
      for (auto* ok : w.findChildren<QAbstractButton*>(QLatin1String(name)))
        if (ok->window() == &w && ok->isEnabled()) {
          ok->click();
          return;
        }
    w.close();
  });
  rest.start();
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
  QMutexLocker lock(&window->doc->documentMutex);
  ASSERT_FALSE(window->doc->dataSets.isEmpty());
  ASSERT_FALSE(window->doc->dataSets.front()->dataTraces.empty());
  EXPECT_EQ(window->doc->dataSets.front()->dataTraces[0]->Name.toQString().trimmed(),
            QStringLiteral("EKG"));
}

TEST_F(ImportSignals, CancelStartsAnEmptySession) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget&) {
    vornaTest::click(window->importSignalsDialog->cancelButton);
  });
  window->openDataFile(recording, true, true, 23);
  EXPECT_EQ(answerer.answered, 1);
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  QMutexLocker lock(&window->analysisJobs.mutex);
  EXPECT_TRUE(window->analysisJobs.jobs.empty());
}

// s01.edf beside s01.bdf: the timing file s01.t both name is neither's, and the dialog says why;
// alone, the EDF recording is offered its segments. The header names the file's own format.
TEST_F(ImportSignals, SegmentsComeOnlyFromTheRecordingsOwnTimingFile) {
  namespace fs = std::filesystem;
  const fs::path edf = recording.toStdString();
  const fs::path timing = fs::path(edf).replace_extension(".t");
  const fs::path bdf = fs::path(edf).replace_extension(".bdf");
  vornaFileTypes::vornaTimingSet set;
  set.conditions["default"].resize(1);
  set.conditions["default"][0].setStart(0.29);
  set.conditions["default"][0].setEnd(0.3);
  set.save(vornaIo::vornaString(timing.string()), true);
  fs::copy_file(edf, bdf, fs::copy_options::overwrite_existing);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaDialogs::QVornaImportSignalsDialog* dialog = window->importSignalsDialog;
  struct Seen {
    int segments = -1;
    QString from, format, why;
  };
  const auto open = [&] {
    Seen seen;
    vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget&) {
      seen = {dialog->predefinedSegmentsCombo->count(), dialog->loadFromSecEditPredefined->text(),
              dialog->dataFormatLabel->text(), dialog->loadPredefinedSegmentRadio->toolTip()};
      vornaTest::click(dialog->cancelButton);
    });
    window->openDataFile(recording, true, true, 23);
    EXPECT_EQ(answerer.answered, 1);
    return seen;
  };
  const Seen shared = open();
  EXPECT_EQ(shared.segments, 0);
  EXPECT_EQ(shared.from, QString());
  EXPECT_EQ(shared.format, QStringLiteral("<b>Dataformat:</b>&nbsp;    EDF"));
  EXPECT_TRUE(shared.why.contains(QStringLiteral("s01.t"))) << shared.why.toStdString();
  EXPECT_TRUE(shared.why.contains(QStringLiteral("s01.bdf"))) << shared.why.toStdString();

  fs::remove(bdf);
  const Seen own = open();
  EXPECT_EQ(own.segments, 1);
  EXPECT_EQ(own.from, QStringLiteral("0.29"));
  EXPECT_EQ(own.why, QString());
  fs::remove(timing);
}

} // namespace
