// The file dialogs start in the study: File > Open datafile in the study folder, then in the
// folder last chosen in that study; each study keeps its own last folder, a dialog without a
// folder of its own shares it, and a folder stored by an earlier session elsewhere is not where
// a study's dialogs start.
#include "docks/qvornatexteditor.h"
#include "edffixture.h"
#include "menuopening.h"
#include "shell/channelconfiglookup.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

// Answers every open-file dialog with `answer` (a cancel when empty), recording where each
// started.
struct StartRecorder {
  StartRecorder() {
    previous = QVornaUi::setFileResponder(
        [this](const QString& caption, const QString& folder, const QString&) {
          starts << caption + QStringLiteral(" @ ") + QDir::cleanPath(folder);
          return answer;
        });
  }
  ~StartRecorder() { QVornaUi::setFileResponder(previous); }
  StartRecorder(const StartRecorder&) = delete;
  StartRecorder& operator=(const StartRecorder&) = delete;
  QString answer;
  QStringList starts;

private:
  QVornaUi::FileResponder previous;
};

TEST(DialogStartFolders, DialogsStartInTheStudyAndThenWhereTheStudyLastChose) {
  auto window = vornaTest::mainWindow();
  // An earlier session left its last folder in the settings store, outside any study.
  defPathSetting(2, QStringLiteral("/earlier/session/"));
  const QString open = QStringLiteral("Choose a file to import");
  const QString editorOpen = QStringLiteral("Open");
  // Two studies, each with its definition, and a folder outside both.
  vornaTest::TemporaryStudy firstStudy(*window), secondStudy(*window);
  const QString first = firstStudy.path(), second = secondStudy.path();
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  window->studyFolder = first;
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  const auto at = [](const QString& caption, const QString& folder) {
    return caption + QStringLiteral(" @ ") + QDir::cleanPath(folder);
  };

  // The recording lies outside the study: the first dialog starts in the study, the next one
  // where the recording was chosen.
  const QString recording = elsewhere.filePath(QStringLiteral("three.edf"));
  vornaTest::writeBytes(recording.toStdString(),
                        edfFixture::image(edfFixture::threeRampSignals({"F1", "F2", "F3"})));
  {
    StartRecorder recorder;
    recorder.answer = recording;
    const auto import = vornaTest::answerImportSignalsWithOk();
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->OnOpenDataFile();
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
    EXPECT_EQ(recorder.starts, QStringList{at(open, first)});
  }
  ASSERT_FALSE(window->doc->dataSets.isEmpty()) << "the recording was not opened";

  // Each later dialog cancelled: where it starts, as the studies change.
  struct Step {
    const char* what;
    QString study;
    bool editor; // the text editor's Open, which names no folder of its own
    QString start;
  };
  const Step steps[] = {
      {"the same study again", first, false, elsewhere.path()},
      {"a dialog of the study without a folder of its own", first, true, elsewhere.path()},
      {"another study", second, false, second},
      {"the first study once more", first, false, elsewhere.path()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    window->studyFolder = step.study;
    StartRecorder recorder;
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    if (step.editor) {
      ASSERT_TRUE(window->textEditor);
      window->textEditor->open();
    } else {
      window->OnOpenDataFile();
      ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
    }
    ASSERT_EQ(recorder.starts.size(), 1);
    EXPECT_TRUE(recorder.starts.front().endsWith(at(QString(), step.start)))
        << recorder.starts.front().toStdString();
    if (!step.editor)
      EXPECT_EQ(recorder.starts.front(), at(open, step.start));
    else
      EXPECT_TRUE(recorder.starts.front().contains(editorOpen));
  }
}

} // namespace
