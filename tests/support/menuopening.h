#pragma once
// For tests that open a file as a user does through File > Open datafile: the file chooser
// answered with the file, the import dialog with what it offers, every message box with OK.

#include "importsignalsanswer.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace vornaTest {

// True once the window is idle with a data set; a message box on the way fails the test.
// `import` answers the import dialog (by default with what it offers).
inline bool openThroughMenu(QVornaMainWindow::QVornaMain& window, const std::filesystem::path& path,
                            const std::function<void(QWidget&)>& import = {}) {
  BoxAnswers boxes(QMessageBox::Ok);
  const auto answerer =
      import ? std::make_unique<ModalAnswerer>(QStringLiteral("QVornaImportSignalsDlg"), import)
             : answerImportSignalsWithOk();
  const QString chosen = QString::fromStdString(path.string());
  const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
      [chosen](const QString&, const QString&, const QString&) { return chosen; });
  window.OnOpenDataFile();
  const bool idle = waitUntilIdle(window, 20000);
  QVornaUi::setFileResponder(previous);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  return idle && !window.doc->dataSets.isEmpty();
}

} // namespace vornaTest
