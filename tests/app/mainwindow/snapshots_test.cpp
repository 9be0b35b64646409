// "Snapshot curves": raster images of the EEG view, SVG files, and the metafile export through
// the vector-graphics editor (a stub script written by the test) onto the clipboard.
#include "vornamainwindowtest.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "shell/applicationsettings.h"
#include "views/qvornaeegview.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QClipboard>
#include <QtGui/QHelpEvent>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

namespace {

using QVornaMainWindow::QVornaMain;

// Drives the window's OnSnapShotCurves without a person at the screen. The save dialog is replaced
// by a responder that logs the caption and filter and returns `answer`, the study dialog's widgets
// choose the format, and the files go to a temporary folder that also holds the stub editor and
// its argument log.
class Snapshots : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    window = vornaTest::mainWindow();
    settings.util2dFolder = folder.path();
    // Window and settings point at each other, so the window has to exist before this step and the
    // settings have to outlive it.
    settings.mainWindow = window.get();
    window->applicationSettings = &settings;
    // The tests count on this size: the raster image and the SVG view box are compared with 800 x
    // 600, the metafile's square with its smaller side.
    window->eegView->resize(800, 600);
    // The responder reads `answer` at the moment of the call, so a test can change it between two
    // snapshots; an empty one stands for a cancelled dialog. It captures the fixture, which is why
    // the earlier responder is kept and put back in TearDown.
    previousResponder = QVornaUi::setSaveFileResponder(
        [this](const QString& caption, const QString&, const QString& filter, QString*) {
          captions << caption;
          filters << filter;
          return answer;
        });
  }
  void TearDown() override {
    QVornaUi::setSaveFileResponder(previousResponder);
    // One test leaves a sleeping process in this pointer. It is dealt with here, while the window
    // that is its parent still exists.
    QVornaMain::stopGuardedProcess(window->vectorEditorProcess);
  }
  // Sets both metafile switches on every call, so nothing carries over from an earlier call in the
  // same test. The editor comes into play only with SVG and both switches on; SVG with just
  // `metafile` set gives a plain file.
  void chooseFormat(const QString& format, bool metafile = false, bool clipboard = false) {
    QVornaDialogs::QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
    dialog.snapshotCurveFormatCombo->setCurrentText(format);
    // A combo box that is not editable ignores a text it does not list, so a misspelt format would
    // otherwise go on with the previous one. A failure here leaves only this helper, not the
    // calling test.
    ASSERT_EQ(dialog.snapshotCurveFormatCombo->currentText(), format);
    dialog.inkscapeExportGroup->setChecked(metafile);
    dialog.copyMetafileToClipboardCheck->setChecked(clipboard);
  }
  // A stand-in editor: records its arguments one per line, then runs body.
  QString writeEditor(const QString& body) {
    const QString path = folder.filePath(QStringLiteral("editor.sh"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Text));
    // The two-argument form of arg() fills both places in one pass, so a percent sign in the path
    // or in the body is not taken for another placeholder. The shell's `>` truncates the log,
    // which therefore holds the arguments of the last run only.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n%2\n")
                     .arg(argumentsFile(), body)
                     .toUtf8());
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    settings.inkscapeExecutablePath = path;
    return path;
  }
  QString argumentsFile() const { return folder.filePath(QStringLiteral("arguments.txt")); }
  // An empty list also means that the log does not exist, which the tests read as "the editor was
  // not run". Skipping empty parts drops the piece after the last newline.
  QStringList editorArguments() const {
    QFile file(argumentsFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
      return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Creates the folder in which the metafile export keeps its temporary SVG and EMF files. Tests
  // that expect the export to reach the editor call it before the snapshot; calling it again does
  // no harm.
  QString viewDefault() const {
    QDir(folder.path()).mkpath(QStringLiteral("ViewDefault"));
    return QDir(folder.path()).filePath(QStringLiteral("ViewDefault"));
  }

  // Members are destroyed in reverse order: the window goes first, then the settings it points to,
  // and the folder is deleted after both.
  QTemporaryDir folder;
  ApplicationSettings settings;
  std::unique_ptr<QVornaMain> window;
  QString answer;
  QStringList captions;
  QStringList filters;
  QVornaUi::SaveFileResponder previousResponder;
};

TEST_F(Snapshots, RasterSnapshotIsTheViewsSizeOnWhiteAndKeepsTheNameAsTyped) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  chooseFormat(QStringLiteral("PNG"));
  // Starts the button on another action, so that the later check proves the snapshot itself
  // switched it to the curves action.
  window->snapshotMenuButton->setDefaultAction(window->actionSnapshot3d);
  answer = folder.filePath(QStringLiteral("curves"));
  window->OnSnapShotCurves();
  EXPECT_EQ(captions, QStringList{QStringLiteral("Name snapshot file:")});
  EXPECT_EQ(filters,
            QStringList{QStringLiteral("Portable Network Graphics (*.png)\nall files (*.*)")});
  QImage saved;
  // The format is passed because the name `curves` has no suffix to tell it.
  ASSERT_TRUE(saved.load(answer, "PNG")) << "no file without suffix";
  EXPECT_EQ(saved.size(), QSize(800, 600));
  EXPECT_EQ(saved.pixel(0, 0), qRgb(255, 255, 255));
  // The last pixel of an 800 x 600 image, opposite the one at 0, 0. qRgb has full alpha, so a
  // transparent background would fail as well as a coloured one.
  EXPECT_EQ(saved.pixel(799, 599), qRgb(255, 255, 255));
  EXPECT_EQ(window->QVornaStatusBar->currentMessage(), QStringLiteral("Snapshot saved"));
  EXPECT_EQ(window->snapshotMenuButton->defaultAction(), window->actionSnapshotCurves);
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(Snapshots, CancelledOrUnwritableRasterSnapshots) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  chooseFormat(QStringLiteral("BMP"));
  answer.clear();
  window->OnSnapShotCurves();
  EXPECT_TRUE(boxes.texts.isEmpty());
  // The parent folder does not exist, so writing fails although a name was chosen. Exactly one box
  // is expected afterwards: the cancelled call before it stays silent.
  answer = folder.filePath(QStringLiteral("no such folder/curves.bmp"));
  window->OnSnapShotCurves();
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral(
                             "Snapshot could not be saved.\nCheck write permissions and storage "
                             "space!")});
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Snapshot curves")});
  EXPECT_EQ(window->snapshotMenuButton->defaultAction(), window->actionSnapshotCurves);
}

TEST_F(Snapshots, SvgNamesGetTheSuffixOrKeepItInAnyCase) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // Only one of the two metafile switches: a plain SVG file.
  chooseFormat(QStringLiteral("SVG"), true, false);
  const std::pair<const char*, const char*> rows[] = {
      {"plain", "plain.svg"}, {"named.svg", "named.svg"}, {"upper.SVG", "upper.SVG"}};
  // `plain` gains the suffix, while `upper.SVG` counts as having one already; a case-sensitive
  // comparison would produce `upper.SVG.svg`, which is ruled out below.
  for (const auto& [typed, written] : rows) {
    answer = folder.filePath(QLatin1String(typed));
    window->OnSnapShotCurves();
    EXPECT_TRUE(QFile::exists(folder.filePath(QLatin1String(written)))) << written;
  }
  EXPECT_EQ(captions.value(0), QStringLiteral("Name graphics file:"));
  EXPECT_EQ(filters.value(0), QStringLiteral("Vector graphics (*.svg)\nall files (*.*)"));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("upper.SVG.svg"))));
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_TRUE(editorArguments().isEmpty());
}

// A typed extension of a format the snapshot does not write is refused naming the one it
// writes; nothing is written, under the typed name or with a second extension.
TEST_F(Snapshots, ATypedExtensionOfAnotherFormatIsRefusedNamingTheOneWritten) {
  const struct {
    const char* format;
    const char* typed;
    const char* offered;
  } cases[] = {{"SVG", "snap_curves.png", ".svg"},
               {"SVG", "snap_curves.svg.bmp", ".svg"},
               {"PNG", "snap_curves.bmp", ".png"},
               {"JPG", "snap_curves.svg", ".jpg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new recorder for each row, so the count of one box belongs to that row alone.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    chooseFormat(QLatin1String(c.format));
    answer = folder.filePath(QLatin1String(c.typed));
    window->OnSnapShotCurves();
    ASSERT_EQ(boxes.texts.size(), 1);
    const QString& text = boxes.texts.front();
    EXPECT_TRUE(text.contains(answer)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Name the file with %1,").arg(c.offered)))
        << text.toStdString();
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Snapshot curves")});
    // The filter matches part of a name, so it would find `snap_curves.png` as well as
    // `snap_curves.png.svg`.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).filter(QStringLiteral("snap_curves")),
              QStringList());
  }
}

// The snapshot button's menu shows the tip of its disabled "Snapshot zoomed curve" where the
// pointer rests on it.
TEST_F(Snapshots, TheDisabledZoomedCurveEntryShowsItsTipOnHover) {
  window->show();
  QMenu* menu = window->snapshotMenuButton->menu();
  ASSERT_NE(menu, nullptr);
  // popup() returns at once, whereas exec() would block the test until the menu closed.
  menu->popup(window->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  QAction* zoomed = window->actionSnapshotZoomedCurve;
  ASSERT_FALSE(zoomed->isEnabled());
  const QPoint at = menu->actionGeometry(zoomed).center();
  QTest::mouseMove(menu, at);
  // The help event is sent directly, so the test does not depend on the delay before a tip
  // appears.
  QHelpEvent hover(QEvent::ToolTip, at, menu->mapToGlobal(at));
  QCoreApplication::sendEvent(menu, &hover);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), zoomed->toolTip());
  EXPECT_TRUE(QToolTip::text().contains(QLatin1String("not available yet")))
      << QToolTip::text().toStdString();
  menu->hide();
}

// The SVG carries its size and view box (the view's 800 x 600), which viewers need to show it.
TEST_F(Snapshots, SvgFileCarriesItsSizeAndViewBox) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  chooseFormat(QStringLiteral("SVG"));
  answer = folder.filePath(QStringLiteral("curves.svg"));
  window->OnSnapShotCurves();
  QFile file(answer);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  ASSERT_TRUE(xml.readNextStartElement());
  ASSERT_EQ(xml.name(), QLatin1String("svg"));
  const QXmlStreamAttributes a = xml.attributes();
  EXPECT_EQ(a.value(QLatin1String("viewBox")).toString().simplified(),
            QStringLiteral("0 0 800 600"));
  // Width and height in a length unit, in the view's proportions.
  const auto length = [&](const char* name) {
    QString text = a.value(QLatin1String(name)).toString();
    text.remove(QRegularExpression(QStringLiteral("[a-z%]+$")));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
  };
  ASSERT_GT(length("width"), 0.0);
  ASSERT_GT(length("height"), 0.0);
  EXPECT_NEAR(length("width") / length("height"), 800.0 / 600.0, 1e-3);
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(Snapshots, MetafileExportRunsTheEditorAndPutsTheMetafileOnTheClipboard) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  chooseFormat(QStringLiteral("SVG"), true, true);
  const QString views = viewDefault();
  // The stub looks for the export-filename argument, strips the prefix with `${a#...}` and writes
  // the nine bytes to the path that remains. printf adds no newline, so the clipboard data can be
  // compared exactly.
  writeEditor(QStringLiteral("for a in \"$@\"; do case \"$a\" in --export-filename=*) "
                             "printf 'EMF-bytes' > \"${a#--export-filename=}\";; esac; done\n"
                             "exit 0"));
  // `answer` is still empty here, so the export has to succeed without a name from the save
  // dialog. The clipboard is read right after the call, which means the editor's run must be
  // finished when it returns.
  window->OnSnapShotCurves();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  const QString svg = QDir(views).filePath(QStringLiteral("ClipboardCopyTmp.svg"));
  const QString emf = QDir(views).filePath(QStringLiteral("ClipboardCopyTmp.emf"));
  // The whole list is compared, so the order counts too: input file, type, output file.
  EXPECT_EQ(editorArguments(), (QStringList{svg, QStringLiteral("--export-type=emf"),
                                            QStringLiteral("--export-filename=") + emf}));
  const QMimeData* held = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->data(QStringLiteral("image/emf")), QByteArray("EMF-bytes"));
  EXPECT_EQ(held->data(QStringLiteral("image/x-emf")), QByteArray("EMF-bytes"));
  EXPECT_FALSE(held->data(QStringLiteral("image/png")).isEmpty());
  EXPECT_EQ(window->QVornaStatusBar->currentMessage(),
            QStringLiteral("Metafile copied to clipboard!"));
  // Square: the smaller side of an 800 x 600 view.
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("viewBox=\"0 0 600 600\"")) << text.left(400).toStdString();
}

TEST_F(Snapshots, EditorFailuresAreReportedAndForgetTheProcesses) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  chooseFormat(QStringLiteral("SVG"), true, true);
  viewDefault();
  // A marker text: if it is still there after the failed run, the export left the clipboard alone.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  const QString editor = writeEditor(QStringLiteral("exit 3"));
  window->OnSnapShotCurves();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("exit code 3")))
      << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(editor));
  // Both pointers must be null again, because a process still running in vectorEditorProcess makes
  // the next snapshot return without doing anything.
  EXPECT_EQ(window->vectorEditorProcess, nullptr);
  EXPECT_EQ(window->clipboardCopyProcess, nullptr);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

  // An editor that exits normally without writing the metafile: nothing reaches the clipboard.
  boxes.texts.clear();
  // Replaces the script under the same path. Neither script in this test writes an EMF file, so no
  // leftover from the first run can be mistaken for a result.
  writeEditor(QStringLiteral("exit 0"));
  window->OnSnapShotCurves();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("The metafile could not be put on the "
                                                       "clipboard")));
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/emf")));

  boxes.texts.clear();
  // A path with no file behind it fails at launch, which is reported differently from an editor
  // that ran and returned an error code.
  settings.inkscapeExecutablePath = folder.filePath(QStringLiteral("missing-editor"));
  window->OnSnapShotCurves();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Unable to launch Inkscape application")));
}

TEST_F(Snapshots, MetafileExportNeedsAnEditorPathAndWaitsForARunningOne) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  chooseFormat(QStringLiteral("SVG"), true, true);
  viewDefault();
  settings.inkscapeExecutablePath.clear();
  window->OnSnapShotCurves();
  EXPECT_EQ(boxes.texts,
            QStringList{QStringLiteral("Inkscape executable path is empty!\nPlease enter the full "
                                       "path of the Inkscape executable.")});
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Snapshot curves")});
  boxes.texts.clear();
  writeEditor(QStringLiteral("exit 0"));
  // Puts a running process in the editor's place by hand; ten seconds outlast the snapshot call.
  // The start is awaited, since the case needs a process that is really running.
  window->vectorEditorProcess = new QProcess(window.get());
  window->vectorEditorProcess->start(QStringLiteral("/bin/sleep"), {QStringLiteral("10")});
  ASSERT_TRUE(window->vectorEditorProcess->waitForStarted(5000));
  window->OnSnapShotCurves();
  EXPECT_TRUE(boxes.texts.isEmpty());
  // The stub is ready to run and would have left a log, so an empty list shows that no second
  // editor was started.
  EXPECT_TRUE(editorArguments().isEmpty());
}

TEST_F(Snapshots, AnUnwritableTemporaryFolderIsReported) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  chooseFormat(QStringLiteral("SVG"), true, true);
  writeEditor(QStringLiteral("exit 0"));
  // Only the setting moves to a missing folder; the stub and its log stay in the valid one. The
  // empty argument list at the end therefore shows that the export stopped before the editor, at
  // the temporary SVG.
  settings.util2dFolder = folder.filePath(QStringLiteral("no such folder"));
  window->OnSnapShotCurves();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(
      QStringLiteral("Temporary snapshot for metafile conversion could not be saved.")));
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Snapshot curves")});
  EXPECT_TRUE(editorArguments().isEmpty());
}

} // namespace
