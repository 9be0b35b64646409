// The dialogs whose form files are taller than their forms need open, the first time, as tall as
// their forms need and inside the screen: never stretched to the screen's height with room left
// empty. The test runs on the test screen and, as a child process each, on a 1280 x 800 and a
// 2560 x 1440 screen.
#include "../study/memorycredentialstore.h"
#include "childrun.h"
#include "data/dataset.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaartefactparametersdialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "dialogs/qvornaocculardialog.h"
#include "document/qvornadoc.h"
#include "everydialog.h"
#include "mainwindow/qvornamain.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QSettings>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using QVornaMainWindow::QVornaMain;

// A scrolled part of the dialog whose content is taller than its room.
bool somePartScrolls(const QDialog& dialog) {
  for (const QScrollArea* scroll : dialog.findChildren<QScrollArea*>())
    if (scroll->isVisible() && scroll->widget() &&
        scroll->widget()->height() > scroll->viewport()->height())
      return true;
  return false;
}

class DialogFirstSize : public ::testing::Test {
protected:
  void SetUp() override { window = vornaTest::windowOverTheFreeArea(&free); }

  // As it opens: inside the screen, and no taller than its layout's size hint unless every
  // pixel above it goes to a scrolled page that needs it (a little shorter, a part scrolls).
  void expectOpensAtItsFormsHeight(QDialog& dialog) {
    QApplication::processEvents();
    ++checked;
    const QRect frame = dialog.frameGeometry();
    EXPECT_TRUE(free.contains(frame)) << frame.height() << " on " << free.height();
    const int hint = std::max(dialog.sizeHint().height(), dialog.minimumSizeHint().height());
    const int opened = dialog.height();
    if (opened <= hint)
      return;
    // A page taller than the screen scrolls in a dialog as tall as the screen.
    EXPECT_TRUE(!somePartScrolls(dialog) || frame.height() == free.height())
        << "opened too short for its page, at " << opened;
    dialog.resize(dialog.width(), std::max(hint, opened - 16));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(somePartScrolls(dialog))
        << "opened at " << opened << " of a screen of " << free.height() << ", its form needs "
        << hint << " and no page more";
    dialog.resize(dialog.width(), opened);
    QApplication::processEvents();
  }

  // Runs `open`, which shows a modal dialog named `name` and waits; checks it and closes it.
  void checkModal(const char* name, const std::function<void()>& open) {
    vornaTest::ModalAnswerer answer(QString::fromLatin1(name), [this](QWidget& modal) {
      expectOpensAtItsFormsHeight(static_cast<QDialog&>(modal));
      static_cast<QDialog&>(modal).reject();
    });
    open();
    EXPECT_EQ(answer.answered, 1) << name;
  }

  std::unique_ptr<QVornaMain> window;
  QRect free;
  int checked = 0;
};

TEST_F(DialogFirstSize, TheTallFormsOpenAsTallAsTheyNeedWithinTheScreen) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::TemporaryStudy study(*window);
  // The dialogs themselves, not an answer in their place.
  const QVornaUi::Responder none = QVornaUi::setResponder({});
  {
    SCOPED_TRACE("Ocular correction");
    checkModal("QVornaOccularDialog", [&] { window->occularDialog->exec(); });
  }
  {
    SCOPED_TRACE("Artefact parameters");
    checkModal("QVornaArtefactParametersDialog", [&] { window->artefactParametersDialog->exec(); });
  }
  {
    SCOPED_TRACE("Edit artefacts");
    checkModal("QVornaEditAEMDialog", [&] { window->editAemDialog->exec(); });
  }
  {
    SCOPED_TRACE("Calculate DIFFERENCE");
    window->doc->dataSets.append(new vornaData::vornaDataSet());
    checkModal("QVornaCalculateDialog", [&] { window->OnERPERFDifferences(); });
    EXPECT_EQ(window->calculateDialog->calculationType, 5);
  }
  {
    SCOPED_TRACE("Configure study");
    window->OnConfigureStudy();
    QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
    ASSERT_TRUE(dialog && dialog->isVisible());
    expectOpensAtItsFormsHeight(*dialog);
    // A taller section grows it, as far as the screen allows: a page scrolls only in a dialog as
    // tall as the screen. A shorter one leaves it as it is.
    int shown = 0;
    for (int row = 0; row < dialog->analysisList->count(); ++row) {
      if (!(dialog->analysisList->item(row)->flags() & Qt::ItemIsEnabled))
        continue;
      const int before = dialog->height();
      dialog->analysisList->setCurrentRow(row);
      QApplication::processEvents();
      QApplication::processEvents();
      SCOPED_TRACE(dialog->analysisList->item(row)->text().toStdString());
      const QRect frame = dialog->frameGeometry();
      EXPECT_TRUE(free.contains(frame));
      EXPECT_GE(dialog->height(), before);
      EXPECT_TRUE(!somePartScrolls(*dialog) || frame.height() == free.height())
          << dialog->height() << " on " << free.height();
      ++shown;
    }
    EXPECT_GE(shown, 10);
    dialog->hide();
  }
  EXPECT_EQ(checked, 5);
  QVornaUi::setResponder(none);
}

// The same on a small and a large desktop, each as a test process of its own.
TEST(DialogFirstSizeOnOtherScreens, OnA1280x800AndA2560x1440Screen) {
  if (std::getenv("VORNA_TEST_SCREEN"))
    GTEST_SKIP() << "run on one screen size already";
  vornaTest::application();
  for (const char* size : {"1280x800", "2560x1440"}) {
    SCOPED_TRACE(size);
    const vornaTest::ChildRun run = vornaTest::runTestsAsChild(
        QStringLiteral("DialogFirstSize.*"),
        {{QStringLiteral("VORNA_TEST_SCREEN"), QString::fromLatin1(size)}});
    vornaTest::expectChildPassed(run, "[  PASSED  ] 1 test");
  }
}

} // namespace
