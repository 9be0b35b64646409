// The study configuration dialog's wiring as its constructor makes it: every connection of the
// fixture's list, in its order, with its counts by signal; each connection made exactly
// once (alone and inside the program), a control's signal carrying no connection beyond its rows
// and the form's own, and where one signal reaches several slots, the slots running in row order.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "logcapture.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QMetaMethod>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using WiredDialog = QVornaDialogs::QVornaConfigureStudyDialog;
using WiringWindow = QVornaMainWindow::QVornaMain;

// One connection of the constructor as its list names it, with the objects it joins.
struct StudyWiringRow {
  std::string sender; // "window:" before an action of the main window
  std::string signal; // the signal's name
  std::string slot;   // "window:" before a slot of the main window
  QObject* object = nullptr;
  QByteArray signature; // SIGNAL(...) form, for counting connections
  std::function<int()> removeAndCount;
  std::string text() const { return sender + " " + signal + " " + slot; }
};

// How many connections a signal of object has, from the SIGNAL(...) form.
int studyWiringReceivers(const QObject* object, const QByteArray& signature) {
  return object ? vornaTest::receiverCount(object, signature.constData()) : 0;
}

template <class Sender, class Signal, class Receiver, class Slot>
StudyWiringRow studyWiringRow(std::string sender, Sender* object, Signal signal, Receiver* receiver,
                              Slot slot, std::string slotName) {
  StudyWiringRow row;
  row.sender = std::move(sender);
  row.slot = std::move(slotName);
  const QMetaMethod method = QMetaMethod::fromSignal(signal);
  row.signal = method.name().toStdString();
  row.signature = "2" + method.methodSignature();
  row.object = object;
  // Disconnecting by signal, receiver and slot removes every connection that joins them: the
  // drop in the signal's connections is how often the row's slot was reached.
  const QByteArray signature = row.signature;
  row.removeAndCount = [object, signal, receiver, slot, signature] {
    if (!object || !receiver)
      return 0;
    const int before = studyWiringReceivers(object, signature);
    QObject::disconnect(object, signal, receiver, slot);
    return before - studyWiringReceivers(object, signature);
  };
  return row;
}

// The constructor's list, read with the objects of dialog (and of window, when there is one).
std::vector<StudyWiringRow> studyWiring(WiredDialog& dialog, WiringWindow* window) {
  std::vector<StudyWiringRow> wiring;
  using D = WiredDialog;
  using W = WiringWindow;
#define VORNA_STUDY_CONNECT(sender, SenderClass, signal, slot)                                     \
  wiring.push_back(                                                                                \
      studyWiringRow(#sender, dialog.sender, &SenderClass::signal, &dialog, &D::slot, #slot));
#define VORNA_STUDY_CONNECT_WINDOW(action, signal, slot)                                           \
  wiring.push_back(studyWiringRow("window:" #action, window ? window->action : nullptr,            \
                                  &QAction::signal, &dialog, &D::slot, #slot));
#define VORNA_STUDY_CONNECT_WINDOW_TO_WINDOW(action, signal, slot)                                 \
  wiring.push_back(studyWiringRow("window:" #action, window ? window->action : nullptr,            \
                                  &QAction::signal, window, &W::slot, "window:" #slot));
#include "dialogs/studydialogconnections.inc"
#undef VORNA_STUDY_CONNECT
#undef VORNA_STUDY_CONNECT_WINDOW
#undef VORNA_STUDY_CONNECT_WINDOW_TO_WINDOW
  return wiring;
}

// The fixture's rows: sender, signal and slot of each connection, in constructor order.
std::vector<std::string> studyWiringFixture() {
  QFile file(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/studydialog_wiring.txt"));
  std::vector<std::string> rows;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return rows;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    if (!line.isEmpty() && !line.startsWith('#'))
      rows.push_back(line.toStdString());
  }
  return rows;
}

// Menus and tool buttons that hold an action connect to its triggered(bool) themselves.
int studyWiringActionHolders(const QObject* object) {
  const auto* action = qobject_cast<const QAction*>(object);
  if (!action)
    return 0;
  int holders = 0;
  for (const QObject* owner : action->associatedObjects())
    if (owner->inherits("QMenu") || owner->inherits("QToolButton"))
      ++holders;
  return holders;
}

class StudyDialogWiring : public ::testing::Test {
protected:
  static void SetUpTestSuite() { vornaTest::application(); }
};

TEST_F(StudyDialogWiring, TheListIsTheFixturesRowsInOrderWithItsCountsBySignal) {
  WiredDialog dialog(nullptr);
  const std::vector<StudyWiringRow> wiring = studyWiring(dialog, nullptr);
  const std::vector<std::string> expected = studyWiringFixture();
  ASSERT_EQ(expected.size(), 434u) << "fixture not found or not complete";
  ASSERT_EQ(wiring.size(), expected.size());
  // The first row that differs says where the list left the fixture's order.
  std::size_t first = 0;
  while (first < wiring.size() && wiring[first].text() == expected[first])
    ++first;
  if (first < wiring.size())
    ADD_FAILURE() << "row " << first + 1 << ": " << wiring[first].text() << ", expected "
                  << expected[first];

  // The 433 rows of the table and the EMG channel name's row.
  std::map<std::string, int> bySignal;
  std::set<std::string> dialogSlots;
  std::set<std::string> windowSlots;
  for (const StudyWiringRow& row : wiring) {
    std::string kind = row.signature.mid(1).toStdString();
    if (row.sender.rfind("window:", 0) == 0 || qobject_cast<QAction*>(row.object))
      kind = "action " + kind;
    else if (qobject_cast<QGroupBox*>(row.object))
      kind = "group " + kind;
    ++bySignal[kind];
    (row.slot.rfind("window:", 0) == 0 ? windowSlots : dialogSlots).insert(row.slot);
  }
  const std::map<std::string, int> counts = {{"toggled(bool)", 108},
                                             {"valueChanged(double)", 85},
                                             {"clicked(bool)", 85},
                                             {"textChanged(QString)", 52},
                                             {"currentTextChanged(QString)", 25},
                                             {"group toggled(bool)", 24},
                                             {"action triggered(bool)", 22},
                                             {"valueChanged(int)", 18},
                                             {"activated(int)", 8},
                                             {"itemChanged(QTableWidgetItem*)", 3},
                                             {"stateChanged(int)", 2},
                                             {"currentIndexChanged(int)", 1},
                                             {"action toggled(bool)", 1}};
  EXPECT_EQ(bySignal, counts);
  EXPECT_EQ(dialogSlots.size(), 431u);
  EXPECT_EQ(windowSlots, std::set<std::string>{"window:OnShowSensors"});
}

// Without a main window its eight rows are skipped, one warning each; every other row is made
// exactly once, and once they are taken away each control's signal keeps only the connections
// the form makes itself (and those of the menus and buttons that hold an action).
TEST_F(StudyDialogWiring, AloneEachRowIsMadeOnceAndNothingElseListensButTheForm) {
  vornaTest::LogCapture log;
  WiredDialog dialog(nullptr);
  const int skipped = int(log.lines.filter(QStringLiteral("safeConnect skipped")).size());
  EXPECT_EQ(skipped, 8);
  EXPECT_EQ(log.lines.filter(QStringLiteral("safeConnect skipped (null sender)")).size(), 8);

  QDialog bare;
  Ui::QVornaOptions form;
  QVornaForms::setUp(form, &bare);

  std::vector<StudyWiringRow> wiring = studyWiring(dialog, nullptr);
  int windowRows = 0;
  for (StudyWiringRow& row : wiring) {
    SCOPED_TRACE(row.text());
    if (row.sender.rfind("window:", 0) == 0) {
      EXPECT_EQ(row.object, nullptr);
      ++windowRows;
      continue;
    }
    ASSERT_NE(row.object, nullptr);
    EXPECT_EQ(row.removeAndCount(), 1);
  }
  EXPECT_EQ(windowRows, 8);
  for (const StudyWiringRow& row : wiring) {
    if (!row.object)
      continue;
    SCOPED_TRACE(row.sender + " " + row.signal);
    const QObject* formsOwn = bare.findChild<QObject*>(row.object->objectName());
    ASSERT_NE(formsOwn, nullptr);
    // The form closes the window as OK is clicked; the dialog takes that off and closes it
    // itself once nothing is refused.
    const int takenOff = row.sender == "buttonOk" && row.signal == "clicked" ? 1 : 0;
    EXPECT_EQ(studyWiringReceivers(row.object, row.signature) -
                  studyWiringActionHolders(row.object),
              studyWiringReceivers(formsOwn, row.signature) - studyWiringActionHolders(formsOwn) -
                  takenOff);
  }
}

// Inside the program, with the window's own actions: every row, the eight window rows among them,
// reaches its slot exactly once (nothing the window does connects a row a second time).
TEST_F(StudyDialogWiring, InTheProgramEveryRowReachesItsSlotOnce) {
  const auto window = vornaTest::mainWindow();
  ASSERT_NE(window->configureStudyDialog, nullptr);
  std::vector<StudyWiringRow> wiring = studyWiring(*window->configureStudyDialog, window.get());
  ASSERT_EQ(wiring.size(), 434u);
  for (StudyWiringRow& row : wiring) {
    SCOPED_TRACE(row.text());
    ASSERT_NE(row.object, nullptr);
    EXPECT_EQ(row.removeAndCount(), 1);
  }
}

// Notes, each time a slot enables Apply, what probe says at that moment, and disables Apply again:
// every slot that enables Apply leaves one note, in the order the slots run.
class StudyApplyNotes : public QObject {
public:
  StudyApplyNotes(QWidget* apply, std::function<bool()> probe)
      : button(apply), look(std::move(probe)) {
    button->setEnabled(false);
    button->installEventFilter(this);
  }
  ~StudyApplyNotes() override { button->removeEventFilter(this); }
  std::vector<bool> notes;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == button && event->type() == QEvent::EnabledChange && button->isEnabled()) {
      notes.push_back(look());
      button->setEnabled(false);
    }
    return false;
  }

private:
  QWidget* button;
  std::function<bool()> look;
};

// The sensor net first offers its channels (here: it cannot read the net and says so) while Apply
// is still off; its second row then enables Apply.
TEST_F(StudyDialogWiring, TheSensorNetIsReadBeforeItsSecondRowEnablesApply) {
  WiredDialog dialog(nullptr);
  dialog.setApplyEnabled(false);
  std::vector<bool> applyAtTheBox;
  const QVornaUi::Responder previous = QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons) {
        applyAtTheBox.push_back(dialog.buttonApply->isEnabled());
        return QMessageBox::Ok;
      });
  Q_EMIT dialog.ERPERF_CapCombo->currentTextChanged(QStringLiteral("no-such-net.qvcfg"));
  QVornaUi::setResponder(previous);
  EXPECT_EQ(applyAtTheBox, std::vector<bool>{false});
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
}

// Each ocular radio's first row unchecks its partner (whose own rows enable Apply), and only then
// its second row enables Apply: the notes see the partner checked only at the first enabling.
TEST_F(StudyDialogWiring, TheOcularRadiosUncheckTheirPartnerBeforeTheirSecondRow) {
  WiredDialog dialog(nullptr);
  struct OcularPair {
    QRadioButton* emitting;
    QRadioButton* partner;
  };
  const OcularPair pairs[] = {
      {dialog.ERPERF_occularPromptForSettingsRadio, dialog.ERPERF_occularUseTheSettingsRadio},
      {dialog.ERPERF_occularUseTheSettingsRadio, dialog.ERPERF_occularPromptForSettingsRadio}};
  for (const OcularPair& pair : pairs) {
    SCOPED_TRACE(pair.emitting->objectName().toStdString());
    // Apart, so that the first row's unchecking is seen (a group would refuse it).
    pair.emitting->setAutoExclusive(false);
    pair.partner->setAutoExclusive(false);
    pair.emitting->setChecked(false);
    pair.partner->setChecked(true);
    StudyApplyNotes apply(dialog.buttonApply, [&] { return pair.partner->isChecked(); });
    Q_EMIT pair.emitting->toggled(true);
    // First row, the partner's two rows, second row.
    EXPECT_EQ(apply.notes, (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(pair.partner->isChecked());
  }
}

// The driver enables Apply, then its second row sets the database name choices: both enablings
// come before the choices change.
TEST_F(StudyDialogWiring, TheDriverEnablesApplyBeforeItsSecondRowSetsTheNameChoices) {
  WiredDialog dialog(nullptr);
  dialog.SQLDataBaseNameRadio->setAutoExclusive(false);
  dialog.SQLDataBaseNameRadio->setChecked(false);
  dialog.SQLDataBaseNameRadio->setEnabled(true);
  StudyApplyNotes apply(dialog.buttonApply,
                        [&] { return dialog.SQLDataBaseNameRadio->isEnabled(); });
  Q_EMIT dialog.SQLDriverCombo->currentTextChanged(QStringLiteral("QSQLITE"));
  EXPECT_EQ(apply.notes, (std::vector<bool>{true, true}));
  EXPECT_FALSE(dialog.SQLDataBaseNameRadio->isEnabled());
  EXPECT_TRUE(dialog.SQLiteFileInStudyFolderRadio->isEnabled());
}

// Choosing a sensor model resets the coefficients and remaps the sensors on the current geometry
// first; the model's row then has the viewer read the chosen model (here the models folder,
// which the viewer cannot read and says so).
TEST_F(StudyDialogWiring, TheSensorModelResetsBeforeItsSecondRowReadsTheModel) {
  const auto window = vornaTest::mainWindow();
  WiredDialog* dialog = window->configureStudyDialog;
  ASSERT_NE(dialog, nullptr);
  QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
  ASSERT_NE(viewer, nullptr);
  viewer->m_popUpMenus = false;
  QTemporaryDir resources;
  ASSERT_TRUE(resources.isValid());
  ApplicationSettings record;
  record.resourcePath = resources.path() + QLatin1Char('/');
  window->applicationSettings = &record;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  viewer->operations.clear();
  Q_EMIT dialog->sensorRenderModelCombo->activated(3);
  window->applicationSettings = nullptr;
  QStringList steps;
  for (const QString& operation : viewer->operations)
    if (operation == QLatin1String("deleteCoefficientFiles") ||
        operation.startsWith(QLatin1String("readHeadModelVertices")))
      steps << operation.section(QLatin1Char(' '), 0, 0);
  EXPECT_EQ(steps, (QStringList{QStringLiteral("deleteCoefficientFiles"),
                                QStringLiteral("readHeadModelVertices")}));
  EXPECT_EQ(boxes.texts.size(), 1);
}

} // namespace
