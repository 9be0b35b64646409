// A box asked with the program's bare name takes the name of the dock or window it is shown over.
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDialog>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>

#include <functional>

namespace {

using QVornaUi::kBoxTitle;

// No box opens in this test: boxTitleOver is called directly with a parent widget and an asked
// title, and its answer is compared as text. The widgets built first are the kinds of parent the
// rule has to tell apart, and all of them stay alive on the stack until both tables have been run.
TEST(BoxTitle, TheProgramsNameGivesWayToTheDockOrWindowTheBoxIsShownOver) {
  vornaTest::application();
  QMainWindow main;
  // The title carries a workspace name in front of the program's name. A box over the central
  // label must still come out as plain kBoxTitle, so neither "saved.vws" nor the mark may leak
  // into it.
  main.setWindowTitle(QStringLiteral("saved.vws[*] - ") + kBoxTitle);
  auto* dock = new QDockWidget(QStringLiteral("batch"), &main);
  // The label sits inside the dock, which itself sits inside the main window. Its expected title
  // is "batch", so the dock has to be met before the main window on the way up from the control.
  auto* inDock = new QLabel(dock);
  dock->setWidget(inDock);
  main.addDockWidget(Qt::LeftDockWidgetArea, dock);
  auto* central = new QLabel(&main);
  main.setCentralWidget(central);
  QMainWindow bareMain;
  bareMain.setWindowTitle(kBoxTitle);
  QDialog titled;
  titled.setWindowTitle(QStringLiteral("Calculate"));
  auto* inTitled = new QLabel(&titled);
  QDialog prefixed;
  prefixed.setWindowTitle(QStringLiteral("VORNA (Qt version) - data import"));
  QDialog heading;
  heading.setWindowTitle(QStringLiteral("Configure study:"));
  QDialog untitled;
  QDialog placeholder;
  placeholder.setWindowTitle(QStringLiteral("Form"));
  // A plain QWidget without a parent is a window of its own, so the rule is not limited to
  // dialogs. In Qt "[*]" marks where the modified sign goes, and it must not reach a box title.
  QWidget modified;
  modified.setWindowTitle(QStringLiteral("text editor[*]"));

  struct Case {
    const char* name;
    QWidget* parent;
    QString asked;
    QString expected;
  };
  // A title of its own is kept over any parent here, while an empty one counts as the bare name.
  // The name with a colon, or a space and a colon, also gives way to a dock or dialog, but over
  // the main window it comes back unchanged, colon included.
  const Case cases[] = {
      {"a titled dialog", &titled, kBoxTitle, QStringLiteral("Calculate")},
      {"a control of a titled dialog", inTitled, kBoxTitle, QStringLiteral("Calculate")},
      {"a dialog titled after the program", &prefixed, kBoxTitle,
       QStringLiteral("VORNA (Qt version) - data import")},
      {"a heading's colon", &heading, kBoxTitle, QStringLiteral("Configure study")},
      {"the modified mark", &modified, kBoxTitle, QStringLiteral("text editor")},
      {"a docked dock's control", inDock, kBoxTitle, QStringLiteral("batch")},
      {"the main window with a workspace", central, kBoxTitle, kBoxTitle},
      {"the main window without one", &bareMain, kBoxTitle, kBoxTitle},
      {"an untitled window", &untitled, kBoxTitle, kBoxTitle},
      {"a designer's placeholder", &placeholder, kBoxTitle, kBoxTitle},
      {"no parent", nullptr, kBoxTitle, kBoxTitle},
      {"an empty title", &titled, QString(), QStringLiteral("Calculate")},
      {"a title of its own over a titled dialog", &titled, QStringLiteral("Open datafile"),
       QStringLiteral("Open datafile")},
      {"a title of its own over the main window", central, QStringLiteral("Help"),
       QStringLiteral("Help")},
      {"the program's name as a heading in a dock", inDock, kBoxTitle + QStringLiteral(":"),
       QStringLiteral("batch")},
      {"the program's name as a heading over a dialog", &titled, kBoxTitle + QStringLiteral(" :"),
       QStringLiteral("Calculate")},
      {"the program's name as a heading over the main window", central,
       kBoxTitle + QStringLiteral(":"), kBoxTitle + QStringLiteral(":")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QVornaUi::boxTitleOver(c.parent, c.asked), c.expected) << c.name;
  // A part that may stand anywhere names what its box is about where no dock or window does.
  const Case fallbacks[] = {
      {"a docked dock's control", inDock, QStringLiteral("Copy"), QStringLiteral("batch")},
      {"a titled dialog", &titled, QStringLiteral("Copy"), QStringLiteral("Calculate")},
      {"the main window", central, QStringLiteral("Copy"), QStringLiteral("Copy")},
      {"a designer's placeholder", &placeholder, QStringLiteral("Copy"), QStringLiteral("Copy")},
      {"no parent", nullptr, QStringLiteral("Copy"), QStringLiteral("Copy")},
  };
  // Here the second argument is only a fallback. Over the titled dialog "Copy" yields to
  // "Calculate", whereas boxTitleOver keeps "Open datafile" over that same dialog.
  for (const Case& c : fallbacks)
    EXPECT_EQ(QVornaUi::boxTitleOr(c.parent, c.asked), c.expected) << c.name;
}

// Every kind of box hands the responder (and so the user) the title the rule gives.
TEST(BoxTitle, EveryKindOfBoxIsTitledByTheRule) {
  vornaTest::application();
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Export list"));
  using Box = QMessageBox;
  // Each call is wrapped in a lambda so that it runs only in the loop below, after a responder is
  // in place. All of them pass kBoxTitle, so "Export list" can come only from the dialog.
  const std::pair<const char*, std::function<void()>> asks[] = {
      {"plain", [&] { QVornaUi::showMessage(&dialog, Box::Warning, kBoxTitle, "t"); }},
      {"informative",
       [&] {
         QVornaUi::showMessage(&dialog, Box::Warning, kBoxTitle, "t", "i", Box::Ok, Box::Ok);
       }},
      {"save question", [&] { QVornaUi::askToSaveChanges(&dialog, kBoxTitle, "t"); }},
      {"button texts",
       [&] {
         QVornaUi::askWithButtons(&dialog, Box::Question, kBoxTitle, "t", "i",
                                  {{Box::Ok, QStringLiteral("Go")}}, Box::Ok);
       }},
      {"button roles",
       [&] {
         QVornaUi::askWithButtons(
             &dialog, Box::Question, kBoxTitle, "t", QString(),
             {QVornaUi::RoleButton(Box::Ok, QStringLiteral("Go"), Box::AcceptRole)}, Box::Ok);
       }},
      {"named buttons",
       [&] {
         QVornaUi::askWithNamedButtons(&dialog, Box::Question, kBoxTitle, "t",
                                       {{QStringLiteral("Go"), Box::AcceptRole}},
                                       QStringLiteral("Go"));
       }},
  };
  for (const auto& [name, ask] : asks) {
    // Made anew for each ask and before it, so the box is answered without a user and titles holds
    // this ask's title alone. Comparing with a list of one entry also proves that exactly one box
    // was asked.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    ask();
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Export list")}) << name;
  }
  // The named-button responder sees the same title.
  QString seen;
  // This responder gets the button texts as well and answers with a text, not a standard button;
  // "Go" is the only one offered.
  const auto previous = QVornaUi::setNamedButtonResponder(
      [&](QMessageBox::Icon, const QString& title, const QString&, const QStringList&) {
        seen = title;
        return QStringLiteral("Go");
      });
  QVornaUi::askWithNamedButtons(&dialog, Box::Question, kBoxTitle, "t",
                                {{QStringLiteral("Go"), Box::AcceptRole}}, QStringLiteral("Go"));
  // Put back before the test ends, because the lambda refers to the local variable seen.
  QVornaUi::setNamedButtonResponder(previous);
  EXPECT_EQ(seen, QStringLiteral("Export list"));
}

} // namespace
