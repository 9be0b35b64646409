// The dialogs the window builds only when something first reaches them: nothing of them is built
// while the window starts, each is built once with its parent, links and dialog font, and a
// window that goes builds none.
#include "vornamainwindowtest.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaartefactparametersdialog.h"
#include "dialogs/qvornabatchoptionsdialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornadeletedatadialog.h"
#include "dialogs/qvornadontaskmeagaindialog.h"
#include "dialogs/qvornaepochsdialog.h"
#include "dialogs/qvornafiltdialog.h"
#include "dialogs/qvornaimportsessionsdialog.h"
#include "dialogs/qvornainstallationerrordialog.h"
#include "dialogs/qvornainterrupticadialog.h"
#include "dialogs/qvornajobdonedlg.h"
#include "dialogs/qvornalowpassfiltdialog.h"
#include "dialogs/qvornamirrorchannelgroupdialog.h"
#include "dialogs/qvornaocculardialog.h"
#include "dialogs/qvornaoptimizationdialog.h"
#include "dialogs/qvornapqstwavedetectiondialog.h"
#include "dialogs/qvornaprogressdialog.h"
#include "dialogs/qvornarawtoolsdialog.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "dialogs/qvornatimingeditordialog.h"
#include "docks/qvornatexteditor.h"
#include "mainwindow/builtonfirstuse.h"
#include "shell/dialogfont.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <functional>
#include <utility>
#include <vector>

namespace {

using QVornaMainWindow::BuiltOnFirstUse;
using QVornaMainWindow::QVornaMain;

// A plain QObject stands for the dialog, so the holder is tested without a window. The counter is
// captured by reference and shows whether the builder ran, which a pointer alone cannot tell.
TEST(BuiltOnFirstUse, BuildsOnceWhenFirstReachedAndReadsNullOnceGone) {
  BuiltOnFirstUse<QObject> held;
  int builds = 0;
  held.setBuilder([&builds] {
    ++builds;
    return new QObject;
  });
  // ifBuilt() only looks: it gives null and leaves the count at 0, even with a builder set.
  EXPECT_EQ(held.ifBuilt(), nullptr);
  EXPECT_EQ(builds, 0);
  QObject* first = held; // the conversion is a first use
  ASSERT_NE(first, nullptr);
  // Every way of reaching the object must give the same pointer, and the count must still be 1
  // after all of them.
  EXPECT_EQ(held.ifBuilt(), first);
  EXPECT_EQ(held.operator->(), first);
  EXPECT_EQ(&*held, first);
  EXPECT_EQ(held.data(), first);
  EXPECT_EQ(builds, 1);
  // Deleted by its owner, it is not built again behind the owner's back.
  delete first;
  // The object was deleted from outside, and the holder has to notice this instead of returning a
  // dangling pointer. Null from ifBuilt() can thus mean not built yet or already gone; the count
  // staying at 1 shows that get() did not build a second one.
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(held.ifBuilt(), nullptr);
  EXPECT_EQ(builds, 1);
}

TEST(BuiltOnFirstUse, NothingIsBuiltAfterBuildingStopsOrWithoutABuilder) {
  BuiltOnFirstUse<QObject> none;
  EXPECT_EQ(none.get(), nullptr);
  BuiltOnFirstUse<QObject> stopped;
  int builds = 0;
  stopped.setBuilder([&builds] {
    ++builds;
    return new QObject;
  });
  // The builder is set and has never run, so the null result below comes from stopBuilding() and
  // not from a missing builder.
  stopped.stopBuilding();
  EXPECT_EQ(stopped.get(), nullptr);
  EXPECT_EQ(builds, 0);
}

// Each dialog the window builds on first use: a look that does not build it, a reach that does.
struct HeldDialog {
  const char* name;
  // Both functions return QWidget*, which hides the dialog's own type and lets holders of
  // different types share one list.
  std::function<QWidget*(QVornaMain&)> ifBuilt;
  std::function<QWidget*(QVornaMain&)> reach;
};

// The holder is passed as a pointer to member, so listing it touches no window and builds nothing,
// and one list serves any window. Turning Dialog* into QWidget* needs the complete class, hence
// the header of each dialog above.
template <typename Dialog>
HeldDialog held(const char* name, BuiltOnFirstUse<Dialog> QVornaMain::*member) {
  return {name, [member](QVornaMain& w) -> QWidget* { return (w.*member).ifBuilt(); },
          [member](QVornaMain& w) -> QWidget* { return (w.*member).get(); }};
}

// The list is kept by hand: a dialog newly built on first use is covered by the tests below only
// once it has a row here.
std::vector<HeldDialog> heldDialogs() {
  return {held("job done", &QVornaMain::jobDoneDialog),
          held("R wave", &QVornaMain::rWaveDetectionDialog),
          held("PQST wave", &QVornaMain::pqstWaveDetectionDialog),
          held("mirror channel group", &QVornaMain::mirrorChannelGroupDialog),
          held("progress", &QVornaMain::progressDialog),
          held("interrupt ICA", &QVornaMain::interruptIcaDialog),
          held("raw tools", &QVornaMain::rawToolsDialog),
          held("study log viewer", &QVornaMain::studyLogViewer),
          held("epochs", &QVornaMain::epochsDialog),
          held("ocular", &QVornaMain::occularDialog),
          held("optimization", &QVornaMain::optimizationDialog),
          held("import sessions", &QVornaMain::importSessionsDialog),
          held("delete data", &QVornaMain::deleteDataDialog),
          held("timing editor", &QVornaMain::timingEditorDialog),
          held("decomposition", &QVornaMain::decompositionDialog),
          held("batch options", &QVornaMain::batchOptionsDialog),
          held("filter", &QVornaMain::filtDialog),
          held("low-pass filter", &QVornaMain::lowPassFiltDialog),
          held("artefact parameters", &QVornaMain::artefactParametersDialog),
          held("installation error", &QVornaMain::installationErrorDialog),
          held("don't ask me again", &QVornaMain::dontAskMeAgainDialog),
          held("calculate", &QVornaMain::calculateDialog),
          held("study configuration", &QVornaMain::configureStudyDialog)};
}

TEST(DialogsOnFirstUse, AFreshWindowHasBuiltNoneAndEachIsBuiltOnceWhenReached) {
  auto window = vornaTest::mainWindow();
  // All holders are looked at before the first one is reached. In a single loop, a dialog that
  // reaches another while being built would make the later look fail.
  for (const HeldDialog& held : heldDialogs())
    EXPECT_EQ(held.ifBuilt(*window), nullptr) << held.name;
  for (const HeldDialog& held : heldDialogs()) {
    QWidget* built = held.reach(*window);
    ASSERT_NE(built, nullptr) << held.name;
    EXPECT_EQ(held.ifBuilt(*window), built) << held.name;
    // A second reach must return the same object; a holder that built again would give a different
    // pointer while the first dialog still exists.
    EXPECT_EQ(held.reach(*window), built) << held.name;
  }
}

// A dialog built late gets the font the window's construction gives the dialogs it builds at
// once: every widget of it is adjusted, in the dialog family.
TEST(DialogsOnFirstUse, ADialogBuiltLateHasTheDialogFontThroughout) {
  auto window = vornaTest::mainWindow();
  for (const HeldDialog& held : heldDialogs()) {
    QWidget* dialog = held.reach(*window);
    ASSERT_NE(dialog, nullptr) << held.name;
    // Windows of their own are adjusted by their own construction, or not at all, as before.
    if (dialog->parent() != window.get())
      continue;
    // findChildren() goes through all levels below the dialog but leaves out the dialog itself, so
    // it is put in first.
    std::vector<QWidget*> widgets{dialog};
    for (QWidget* child : dialog->findChildren<QWidget*>())
      widgets.push_back(child);
    for (QWidget* widget : widgets) {
      // A property that was never set reads as false, so a widget the adjustment missed fails
      // here. The family is compared as well, because the mark alone does not show which font the
      // widget ended up with.
      EXPECT_TRUE(widget->property("vornaDialogFontApplied").toBool())
          << held.name << " " << widget->objectName().toStdString();
      EXPECT_EQ(widget->font().family(), dialogFontFamily())
          << held.name << " " << widget->objectName().toStdString();
    }
  }
}

TEST(DialogsOnFirstUse, AWindowThatGoesBuildsNoneOfThem) {
  // The count goes over all widgets of the application and not through the window's holders,
  // because it is also needed after the window is gone. Four dialog types serve as the sample.
  const auto dialogCount = [] {
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
      if (qobject_cast<QVornaDialogs::QVornaJobDoneDlg*>(widget) ||
          qobject_cast<QVornaDialogs::QVornaRWaveDetectionDialog*>(widget) ||
          qobject_cast<QVornaDialogs::QVornaRawToolsDialog*>(widget) ||
          qobject_cast<QVornaDialogs::QVornaInterruptICADialog*>(widget))
        ++count;
    return count;
  };
  // The check is against this starting count and not against zero, so dialogs left from elsewhere
  // do not matter.
  const int before = dialogCount();
  {
    auto window = vornaTest::mainWindow();
    window->show();
    window->close();
    // Events posted by showing and closing are handled while the window still exists, so a dialog
    // they reach is counted by the next line.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogCount(), before);
  }
  // The window was destroyed at the closing brace. This second count finds a dialog that its
  // destruction built and left behind, which the count inside the block came too early to see.
  EXPECT_EQ(dialogCount(), before);
}

} // namespace
