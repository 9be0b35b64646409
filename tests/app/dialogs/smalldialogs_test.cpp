// The small dialogs: the progress window (centring, the Cancel row, cancellation, modality),
// job done, create study folder (location chooser, name checks, Return), installation error,
// the question with "Don't ask me again" and the mirror-sensor-group dialog.
#include "clippedtexts.h"
#include "dialogs/qvornacreatestudyfolderdialog.h"
#include "dialogs/qvornadontaskmeagaindialog.h"
#include "dialogs/qvornainstallationerrordialog.h"
#include "dialogs/qvornajobdonedlg.h"
#include "dialogs/qvornamirrorchannelgroupdialog.h"
#include "dialogs/qvornaprogressdialog.h"
#include "screenshotlook.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>

namespace {

using QVornaDialogs::QVornaProgressDialog;

// A top-level window on the offscreen screen at (100, 50), 1000 x 800 (its frame is none).
struct ParentWindow {
  // The frameless 1000 x 800 geometry gives the progress tests known numbers to centre on. The
  // window is shown and its events are run here, so it already has its native window when a test
  // asks for windowHandle().
  ParentWindow() {
    window.setGeometry(100, 50, 1000, 800);
    button = new QPushButton(QStringLiteral("menu"), &window);
    button->setGeometry(10, 10, 80, 30);
    window.show();
    QApplication::processEvents();
  }
  // Members are constructed in the order they are declared, so this reference has to stay above
  // `window`: a QWidget cannot be built before the application exists.
  QApplication& app = vornaTest::application(); // before the first widget
  QWidget window;
  // Owned by `window` as its child, so it is not deleted here.
  QPushButton* button;
};

TEST(ProgressDialog, IsCentredOnItsParentAtEveryStart) {
  ParentWindow parent;
  QVornaProgressDialog progress(&parent.window, Qt::ToolTip | Qt::WindowStaysOnTopHint);
  EXPECT_EQ(progress.size(), QSize(400, 80));
  progress.startProgress(QStringLiteral("sampling spline ..."), 0, 10, 0, true);
  // Half of the spare space is added to the parent's corner: 100 + (1000 - 400) / 2 = 400 and 50 +
  // (800 - 80) / 2 = 410. At a width of 1001 the spare 601 halves to 300, which gives the same x.
  EXPECT_EQ(progress.pos(), QPoint(400, 410));
  progress.finishProgress();
  // Halving truncates: one pixel more width moves nothing.
  parent.window.setGeometry(100, 50, 1001, 800);
  progress.startProgress(QStringLiteral("again"), 0, 10, 0, false);
  EXPECT_EQ(progress.pos(), QPoint(400, 410));
  EXPECT_EQ(progress.msgLabel->text(), QStringLiteral("again"));
  progress.finishProgress();
  EXPECT_FALSE(progress.isVisible());
}

TEST(ProgressDialog, ARunThatCannotBeCancelledHasNoCancelRow) {
  ParentWindow parent;
  QVornaProgressDialog progress(&parent.window, Qt::ToolTip | Qt::WindowStaysOnTopHint);
  // The numbers are the minimum, the maximum and the starting value, in that order, and the last
  // argument says whether the run may be cancelled.
  progress.startProgress(QStringLiteral("working"), 0, 100, 5, false);
  EXPECT_TRUE(progress.isVisible());
  EXPECT_FALSE(progress.cancelWidget->isVisible());
  EXPECT_EQ(progress.progressBar->minimum(), 0);
  EXPECT_EQ(progress.progressBar->maximum(), 100);
  EXPECT_EQ(progress.progressBar->value(), 5);
  // Starts again at 0, below the starting value of 5. Each call has to return true, because
  // nothing has cancelled the run.
  for (int i = 0; i <= 100; ++i)
    EXPECT_TRUE(progress.setProgressValue(i));
  EXPECT_EQ(progress.progressValue(), 100);
  EXPECT_EQ(progress.progressBar->value(), 100); // the end of the range is always shown
  progress.finishProgress();
}

TEST(ProgressDialog, CancelGreysTheWindowAndTheNextValueStopsTheRun) {
  ParentWindow parent;
  QVornaProgressDialog progress(&parent.window, Qt::ToolTip | Qt::WindowStaysOnTopHint);
  progress.startProgress(QStringLiteral("sampling spline ..."), 0, 1000, 0, true);
  EXPECT_TRUE(progress.cancelWidget->isVisible());
  EXPECT_TRUE(progress.setProgressValue(1));
  // The click is handled before mouseClick returns. It does not end the run by itself: the working
  // loop learns of it when its next setProgressValue returns false, which is why the value 2 is
  // refused after 1 was taken.
  QTest::mouseClick(progress.cancelButton, Qt::LeftButton);
  EXPECT_FALSE(progress.isEnabled());
  EXPECT_FALSE(progress.cancelButton->isEnabled());
  EXPECT_FALSE(progress.setProgressValue(2));
  EXPECT_TRUE(progress.isVisible()); // the caller hides it
  progress.finishProgress();
  // A new run starts enabled and not cancelled.
  progress.startProgress(QStringLiteral("next"), 0, 10, 0, true);
  EXPECT_TRUE(progress.isEnabled());
  EXPECT_TRUE(progress.setProgressValue(1));
  progress.finishProgress();
}

TEST(ProgressDialog, TheOtherWindowsTakeNoInputWhileARunShows) {
  ParentWindow parent;
  QVornaProgressDialog progress(&parent.window, Qt::ToolTip | Qt::WindowStaysOnTopHint);
  // Counts the clicks that really reach the parent's button, so a blocked click shows as a count
  // that stays at 0.
  QSignalSpy clicks(parent.button, &QPushButton::clicked);
  progress.startProgress(QStringLiteral("sampling spline ..."), 0, 10, 0, true);
  EXPECT_EQ(QApplication::activeModalWidget(), &progress);
  // Clicks as the window system delivers them, where modality is applied.
  const QPoint centre = parent.button->geometry().center();
  // Sent to the QWindow and not to the button, since an event sent straight to a widget would
  // bypass the modal block. The button is a direct child of the window, so the centre of its
  // geometry, (49, 24), is already in window coordinates.
  QTest::mouseClick(parent.window.windowHandle(), Qt::LeftButton, {}, centre);
  progress.setProgressValue(1);
  EXPECT_EQ(clicks.count(), 0);
  progress.finishProgress();
  // The same click at the same point now counts, which shows that the earlier one was held back by
  // the modal window and did not simply miss the button.
  QTest::mouseClick(parent.window.windowHandle(), Qt::LeftButton, {}, centre);
  QApplication::processEvents();
  EXPECT_EQ(clicks.count(), 1);
}

TEST(ProgressDialog, ValuesLetEventsRunAtMostEvery50Milliseconds) {
  ParentWindow parent;
  QVornaProgressDialog progress(&parent.window, Qt::ToolTip | Qt::WindowStaysOnTopHint);
  int timerRuns = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
  // A timer of 0 ms fires when the event loop gets a turn, so its count stands for the event
  // rounds that setProgressValue lets run.
  timer.start(0);
  progress.startProgress(QStringLiteral("many"), 0, 100000, 0, true);
  // Read after startProgress, so that event rounds run while the window opens are not charged to
  // the loop.
  const int before = timerRuns;
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 100000; ++i)
    progress.setProgressValue(i);
  const qint64 ms = clock.elapsed();
  const int rounds = timerRuns - before;
  // One event round per started 50 ms, give or take the first.
  EXPECT_LE(rounds, ms / QVornaProgressDialog::eventInterval + 2) << ms << " ms";
  progress.finishProgress();
}

TEST(SmallDialogs, JobDoneOkAccepts) {
  vornaTest::application();
  QVornaDialogs::QVornaJobDoneDlg dialog;
  EXPECT_EQ(dialog.objectName(), QStringLiteral("QVornaJobDoneDialog"));
  EXPECT_EQ(dialog.label_2->text(), QStringLiteral("\nJob done!"));
  EXPECT_FALSE(dialog.label->pixmap().isNull());
  QSignalSpy accepted(&dialog, &QDialog::accepted);
  dialog.show();
  QTest::mouseClick(dialog.okButton, Qt::LeftButton);
  EXPECT_GE(accepted.count(), 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Stands in for the file chooser while it lives: it answers each request with one fixed path and
// records the caption and starting folder it was asked with. The responder found at construction
// is put back at destruction, so these objects must be nested or follow one another.
struct FolderAnswer {
  explicit FolderAnswer(QString answer) {
    previous = QVornaUi::setFileResponder(
        [this, answer](const QString& caption, const QString& folder, const QString&) {
          captions << caption;
          folders << folder;
          return answer;
        });
  }
  ~FolderAnswer() { QVornaUi::setFileResponder(previous); }
  // The installed responder holds `this`, so a copy would not receive the records, and its
  // destructor would restore the previous responder a second time.
  FolderAnswer(const FolderAnswer&) = delete;
  FolderAnswer& operator=(const FolderAnswer&) = delete;
  QStringList captions, folders;

private:
  QVornaUi::FileResponder previous;
};

TEST(CreateStudyFolderDialog, TheLocationChooserReplacesTheFolderUnlessCancelled) {
  vornaTest::application();
  QVornaDialogs::QVornaCreateStudyFolderDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create new study folder:"));
  dialog.rootPathEdit->setText(QStringLiteral("/home/lab/studies"));
  {
    // An empty path is the answer of a cancelled chooser. The inner block ends this responder's
    // life before the next one is installed.
    FolderAnswer cancelled{QString()};
    QTest::mouseClick(dialog.browseCreateLocationButton, Qt::LeftButton);
    EXPECT_EQ(cancelled.captions,
              QStringList{QStringLiteral("Select the location for new study folder:")});
    // The chooser opens at the folder already in the edit, not at a fixed place.
    EXPECT_EQ(cancelled.folders, QStringList{QStringLiteral("/home/lab/studies")});
    EXPECT_EQ(dialog.rootPathEdit->text(), QStringLiteral("/home/lab/studies"));
  }
  FolderAnswer chosen{QStringLiteral("/data/new")};
  QTest::mouseClick(dialog.browseCreateLocationButton, Qt::LeftButton);
  EXPECT_EQ(dialog.rootPathEdit->text(), QStringLiteral("/data/new"));
}

TEST(CreateStudyFolderDialog, OkTakesOnlyAFolderOfItsOwnAndReturnAccepts) {
  vornaTest::application();
  QVornaDialogs::QVornaCreateStudyFolderDialog dialog;
  dialog.show();
  QTest::keyClicks(dialog.nameEdit, QStringLiteral("S0123"));
  EXPECT_EQ(dialog.nameEdit->text(), QStringLiteral("S01")); // three characters of any kind
  // Blank names, the folder itself, its parent, and names with either path separator: none of them
  // names a single new folder directly under the root. All fit the three characters the edit
  // holds, so the check at OK sees them whole.
  for (const QString& name :
       {QString(), QStringLiteral("  "), QStringLiteral("."), QStringLiteral(".."),
        QStringLiteral("a/b"), QStringLiteral("a\\b")}) {
    SCOPED_TRACE(name.toStdString());
    dialog.nameEdit->setText(name);
    QStringList texts;
    QStringList titles;
    // The responder writes to lists local to this pass and answers the message box at once, so the
    // click on OK returns without waiting for a user.
    const QVornaUi::Responder previous = QVornaUi::setResponder(
        [&texts, &titles](QMessageBox::Icon, const QString& title, const QString& text,
                          QMessageBox::StandardButtons) {
          texts << text;
          titles << title;
          return QMessageBox::Ok;
        });
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    // Restored before the ASSERT below, which leaves the test on failure and would otherwise leave
    // a responder behind that refers to destroyed lists.
    QVornaUi::setResponder(previous);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("cannot name a study folder")));
    EXPECT_EQ(titles, QStringList{QStringLiteral("New study")});
    EXPECT_TRUE(dialog.isVisible());
  }
  dialog.nameEdit->setText(QStringLiteral("S01"));
  dialog.nameEdit->setFocus();
  QTest::keyClick(dialog.nameEdit, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Cancel rejects.
  dialog.show();
  QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(SmallDialogs, TheQuestionAnswersYesOnReturnAndNoOnNo) {
  vornaTest::application();
  QVornaDialogs::QVornaDontAskMeAgainDialog dialog;
  EXPECT_EQ(dialog.dontAskMeAgainCheck->text(), QStringLiteral("Don't ask me again"));
  dialog.show();
  // The key goes to the dialog and not to a button: QDialog passes Return on to its visible
  // default button, so the dialog has to be shown first.
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  dialog.show();
  QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(SmallDialogs, TheMirrorDialogStartsWithTheSagittalPlaneAndKeepsTheLastChoice) {
  vornaTest::application();
  QVornaDialogs::QVornaMirrorChannelGroupDialog dialog;
  EXPECT_TRUE(dialog.sagittalPlaneRadio->isChecked());
  EXPECT_FALSE(dialog.coronalPlaneRadio->isChecked());
  // Choosing one plane clears the other, so exactly one of the two is checked.
  dialog.coronalPlaneRadio->click();
  EXPECT_FALSE(dialog.sagittalPlaneRadio->isChecked());
  dialog.show();
  QTest::mouseClick(dialog.okButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.coronalPlaneRadio->isChecked());
  dialog.show();
  QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // A fixed size: the form's 400 x 170, wider or taller only where its layout needs more.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  // expandedTo takes the larger value in each direction: a layout needing 420 x 150 would give 420
  // x 170.
  EXPECT_EQ(dialog.size(), QSize(400, 170).expandedTo(dialog.layout()->totalMinimumSize()));
}

// The two fixed-size question forms as a user sees them: every text whole, drawn in the picture.
TEST(SmallDialogs, FixedSizeFormsShowEveryTextWhole) {
  vornaTest::application();
  QVornaDialogs::QVornaMirrorChannelGroupDialog mirror;
  QVornaDialogs::QVornaDontAskMeAgainDialog question;
  const struct {
    QDialog* dialog;
    const char* picture;
  } forms[] = {{&mirror, "mirrorchannelgroup.png"}, {&question, "dontaskmeagain.png"}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.picture);
    form.dialog->show();
    QApplication::processEvents();
    // The clipped texts are joined into one string, so a failure prints which ones were cut
    // instead of just a count.
    EXPECT_EQ(vornaTest::clippedTexts(form.dialog).join(QStringLiteral("; ")).toStdString(), "");
    const QImage picture = form.dialog->grab().toImage();
    ASSERT_TRUE(picture.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/") +
                             QLatin1String(form.picture)));
    // The grab is in device pixels: a 400 x 170 form on a screen with ratio 2 gives a picture of
    // 800 x 340.
    EXPECT_EQ(picture.size(), form.dialog->size() * picture.devicePixelRatio());
    const vornaTest::PictureLook look = vornaTest::pictureLook(picture);
    // A form that was not painted would be nearly one colour, so these low limits tell a drawn
    // form from an empty one without depending on the exact style or font.
    EXPECT_GT(look.colours, 8);
    EXPECT_GT(look.dark, 200); // the texts are drawn
    form.dialog->hide();
  }
}

TEST(SmallDialogs, TheInstallationErrorNamesWhereTheResourcesBelong) {
  vornaTest::application();
  QVornaDialogs::QVornaInstallationErrorDialog dialog;
  dialog.setCheckedFolder(QStringLiteral("/opt/qvorna/bin"));
  QStringList texts;
  // Searches labels at any depth, so the test does not depend on which label carries which part of
  // the message.
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    texts << label->text();
  const QString all = texts.join(QLatin1Char('\n'));
  EXPECT_TRUE(all.contains(QStringLiteral("/usr/share/qvorna-2.1")));
  EXPECT_TRUE(all.contains(QStringLiteral("/opt/qvorna/bin")));
  EXPECT_TRUE(all.contains(QStringLiteral("Could not locate the installation resource")));
  dialog.show();
  QApplication::processEvents();
  EXPECT_GE(dialog.width(), 533);
  EXPECT_GE(dialog.height(), 300);
  // Nothing clipped.
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    }
  }
  const QImage picture = dialog.grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/installationerror.png")));
  QSet<QRgb> colours;
  // Every third pixel in both directions is enough to count colours, at about a ninth of the
  // reads.
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3)
      colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 8);
  QSignalSpy accepted(&dialog, &QDialog::accepted);
  QTest::mouseClick(dialog.okButton, Qt::LeftButton);
  EXPECT_EQ(accepted.count(), 1);
}

} // namespace
