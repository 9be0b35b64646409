// The EEG sensor configuration editor in the main window: its table fills in both coordinate
// modes, the conversions, the sensor count, opening and loading sets, applying them to the
// document and the views, clearing, saving and the text and HTML listings.
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornasensorconfigeditor.h"
#include "docks/qvornatexteditor.h"
#include "eegsinedata.h"
#include "logcapture.h"
#include "sensorfilerows.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include "data/sensorconfig.h"
#include "data/sensorconfigfiles.h"
#include "data/sensorpositions.h"
#include "formats/drimsaverage.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtGui/QTextTable>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTextEdit>

#include <cmath>

namespace {

using QVornaDockWidgets::QVornaSensorConfigEditor;

constexpr double kPi = 3.141592653589793;

// Every box, answered with `answer` and recorded with its title and text.
struct Boxes {
  explicit Boxes(QMessageBox::StandardButton answer = QMessageBox::Ok) {
    previous =
        QVornaUi::setResponder([this, answer](QMessageBox::Icon, const QString& title,
                                              const QString& text, QMessageBox::StandardButtons) {
          titles << title;
          texts << text;
          return answer;
        });
  }
  ~Boxes() { QVornaUi::setResponder(previous); }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;
  QStringList titles;
  QStringList texts;
  QVornaUi::Responder previous;
};

// Answers open-file dialogs with `path` and records their captions and filters.
struct OpenAnswer {
  explicit OpenAnswer(QString path) : answer(std::move(path)) {
    previous = QVornaUi::setFileResponder(
        [this](const QString& caption, const QString& folder, const QString& filter) {
          asked << caption + QLatin1Char('|') + folder + QLatin1Char('|') + filter;
          return answer;
        });
  }
  ~OpenAnswer() { QVornaUi::setFileResponder(previous); }
  OpenAnswer(const OpenAnswer&) = delete;
  OpenAnswer& operator=(const OpenAnswer&) = delete;
  QString answer;
  QStringList asked;
  QVornaUi::FileResponder previous;
};

// Answers save-file dialogs with a name and the filter entry `entry` of the offered list (-1:
// a filter text the dialog never offered).
struct SaveAnswer {
  SaveAnswer(QString path, int entry) : answer(std::move(path)), filterEntry(entry) {
    previous = QVornaUi::setSaveFileResponder([this](const QString& caption, const QString& folder,
                                                     const QString& filter, QString* selected) {
      ++calls;
      startFolders << folder;
      captions << caption;
      const QStringList entries = filter.split(QStringLiteral(";;"));
      if (selected)
        *selected = filterEntry >= 0 ? entries.value(filterEntry) : QStringLiteral("All (*)");
      return answer;
    });
  }
  ~SaveAnswer() { QVornaUi::setSaveFileResponder(previous); }
  SaveAnswer(const SaveAnswer&) = delete;
  SaveAnswer& operator=(const SaveAnswer&) = delete;
  QString answer;
  int filterEntry;
  int calls = 0;
  QStringList startFolders;
  QStringList captions;
  QVornaUi::SaveFileResponder previous;
};

// n EEG sensors E1 ... En on a sphere of 0.085 m, theta and phi spread over the head.
vornaData::vornaSensorConfig sensorSet(int n, const QString& path = QString()) {
  QList<QString> names, types, inRaw, ocular;
  std::vector<double> weights;
  arma::mat spher(arma::uword(n), 3);
  for (int i = 0; i < n; ++i) {
    names << QStringLiteral("E%1").arg(i + 1);
    types << QStringLiteral("EEG");
    inRaw << QStringLiteral("Yes");
    ocular << QStringLiteral("None");
    weights.push_back(i == 0 ? 1.0 : 0.0);
    spher(arma::uword(i), 0) = 0.1 + 1.4 * i / std::max(1, n);
    spher(arma::uword(i), 1) = 0.3 + 5.9 * i / std::max(1, n);
    spher(arma::uword(i), 2) = 0.085;
  }
  vornaData::vornaSensorConfig config;
  config.setParameters(names, types, ocular, weights, inRaw, spher,
                       vornaMath::Sphere2CartD(spher, n, 3, 0.085, 1),
                       vornaFileTypes::vornaSensorConfigText);
  if (!path.isEmpty())
    config.setSourceFilePath(vornaIo::vornaString(path));
  return config;
}

// Writes the set with the library, as a file the program would meet.
QString writeSet(const vornaData::vornaSensorConfig& config, const QString& path) {
  vornaData::vornaSensorConfig copy(config);
  vornaIo::vornaString message;
  EXPECT_TRUE(
      copy.save(&message, vornaIo::vornaString(path), vornaFileTypes::vornaSensorConfigText))
      << message.toQString().toStdString();
  return path;
}

vornaData::vornaSensorConfig readSet(const QString& path) {
  bool error = false;
  vornaIo::vornaString message;
  vornaData::vornaSensorConfig config =
      vornaFileTypes::ReadSensorConfiguration(&error, &message, vornaIo::vornaString(path));
  EXPECT_FALSE(error) << message.toQString().toStdString();
  return config;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SensorConfigEditor : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    editor = window->QVEConfigEd;
    table = editor->ui.econfigTable;
    ASSERT_TRUE(scratch.isValid());
    window->applicationSettings = &settings;
  }
  void TearDown() override {
    if (window)
      window->applicationSettings = nullptr;
  }

  // Data of n channels whose view knows n sensor positions, as after an analysis.
  void loadData(int n) {
    vornaTest::appendSineData(*window, n);
    window->doc->sensorConfig = sensorSet(n);
    window->eegView->sensorPositions = window->doc->sensorConfig.SensorPosSpher;
    window->eegView->channelAxes = QList<QVornaMainWindow::QVornaEEGViewAxes>(n);
  }
  QString cell(int r, int c) const {
    const QTableWidgetItem* item = table->item(r, c);
    return item ? item->text() : QStringLiteral("<none>");
  }
  QString header(int c) const {
    const QTableWidgetItem* item = table->horizontalHeaderItem(c);
    return item ? item->text() : QString();
  }
  void setCell(int r, int c, const QString& text) {
    table->setItem(r, c, new QTableWidgetItem(text));
  }
  QString path(const char* name) const {
    return QDir(scratch.path()).filePath(QLatin1String(name));
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaSensorConfigEditor* editor = nullptr;
  QTableWidget* table = nullptr;
  QTemporaryDir scratch;
  ApplicationSettings settings;
};

// The HTML listing with its cells' style taken out, to compare its markup.
QString cellsWithoutStyle(QString html) {
  return html.replace(QStringLiteral("<td style=\"white-space:nowrap\">"), QStringLiteral("<td>"));
}

// --- form and fills ------------------------------------------------------------------------

TEST_F(SensorConfigEditor, FormStartsSphericalInRadiansWithTheWiredButtons) {
  EXPECT_EQ(table->rowCount(), 15);
  EXPECT_EQ(table->columnCount(), 8);
  EXPECT_EQ(header(2), QStringLiteral("InRawFile"));
  EXPECT_TRUE(editor->actionSphericalCoordinates->isChecked());
  EXPECT_TRUE(editor->actionRadians->isChecked());
  EXPECT_EQ(editor->NSensorsSpin->minimum(), 1);
  EXPECT_EQ(editor->NSensorsSpin->maximum(), 500);
  EXPECT_FLOAT_EQ(editor->radius(), 0.092F);
  EXPECT_EQ(editor->ui.sensor->text(),
            QStringLiteral("  standard sensors (spherical projected or EEG)"));
  EXPECT_EQ(editor->ui.setSensorConfigButton->defaultAction(), window->actionSetSensorSet);
  EXPECT_EQ(editor->ui.degreesButton->defaultAction(), editor->actionDegrees);
  EXPECT_TRUE(editor->sensorConfiguration().isEmpty());
}

TEST_F(SensorConfigEditor, FillsShowEverySensorWhateverTheSpinBoxCanHold) {
  struct Case {
    int sensors;
    int spin;
  };
  for (const Case c : {Case{0, 1}, Case{3, 3}, Case{600, 500}}) {
    SCOPED_TRACE(c.sensors);
    editor->setSensorConfiguration(sensorSet(c.sensors));
    EXPECT_EQ(table->rowCount(), c.sensors);
    EXPECT_EQ(editor->NSensorsSpin->value(), c.spin);
    EXPECT_EQ(header(7), QStringLiteral("Radius"));
    if (c.sensors > 0) {
      EXPECT_EQ(cell(c.sensors - 1, 1), QStringLiteral("E%1").arg(c.sensors));
      EXPECT_EQ(table->verticalHeaderItem(c.sensors - 1)->text(), QString::number(c.sensors));
      EXPECT_EQ(table->rowHeight(0), 17);
    }
  }
}

TEST_F(SensorConfigEditor, DegreesAndCartesianChangeOnlyTheDisplay) {
  vornaData::vornaSensorConfig config = sensorSet(2);
  config.SensorPosSpher(0, 0) = kPi / 2;
  config.SensorPosSpher(0, 1) = kPi;
  editor->setSensorConfiguration(config);
  EXPECT_EQ(cell(0, 5), QStringLiteral("1.5708"));
  EXPECT_EQ(cell(0, 7), QStringLiteral("0.085"));
  EXPECT_EQ(header(2), QStringLiteral("InRawFile"));

  editor->actionDegrees->trigger();
  EXPECT_EQ(cell(0, 5), QStringLiteral("90"));
  EXPECT_EQ(cell(0, 6), QStringLiteral("180"));
  EXPECT_EQ(cell(0, 7), QStringLiteral("0.085"));
  EXPECT_EQ(cell(0, 3), QStringLiteral("1"));

  editor->actionCartesianCoordinates->trigger();
  EXPECT_FALSE(editor->actionDegrees->isEnabled());
  EXPECT_FALSE(editor->actionRadians->isEnabled());
  EXPECT_FALSE(editor->ui.degreesButton->isEnabled());
  EXPECT_EQ(header(2), QStringLiteral("InRawFile"));
  EXPECT_EQ(header(7), QStringLiteral("Z"));
  EXPECT_EQ(cell(0, 5), QStringLiteral("-0.085")); // x = rho sin(90) cos(180)
  EXPECT_EQ(cell(0, 7), QString::number(0.085 * std::cos(kPi / 2), 'g', 6));

  editor->actionSphericalCoordinates->trigger();
  EXPECT_TRUE(editor->actionDegrees->isEnabled());
  EXPECT_TRUE(editor->actionDegrees->isChecked()) << "the unit survives the Cartesian stay";
  EXPECT_EQ(cell(0, 5), QStringLiteral("90"));
  EXPECT_DOUBLE_EQ((*editor->sphericalPositions())(0, 0), kPi / 2);
}

TEST_F(SensorConfigEditor, SpinBoxAddsEmptyRowsWithoutChangingTheSet) {
  editor->setSensorConfiguration(sensorSet(64));
  editor->NSensorsSpin->setValue(70);
  EXPECT_EQ(table->rowCount(), 70);
  EXPECT_EQ(table->rowHeight(69), 17);
  EXPECT_EQ(table->item(66, 1), nullptr);
  EXPECT_EQ(editor->sphericalPositions()->n_rows, 64u);
  editor->showCurrentCoordinates();
  EXPECT_EQ(table->rowCount(), 64);
}

TEST_F(SensorConfigEditor, OneSensorMovesInBothMatricesAndOutsideTheSetThrows) {
  editor->setSensorConfiguration(sensorSet(64));
  const arma::mat before = *editor->cartesianPositions();
  editor->setSensorEPosSpher(0, kPi / 2, kPi / 2);
  EXPECT_NEAR((*editor->cartesianPositions())(0, 1), 0.085, 1e-15);
  EXPECT_NEAR((*editor->cartesianPositions())(0, 2), 0.0, 1e-15);
  EXPECT_TRUE(arma::approx_equal(editor->cartesianPositions()->rows(1, 63), before.rows(1, 63),
                                 "absdiff", 0.0));
  EXPECT_EQ(cell(0, 5), QStringLiteral("1.5708"));
  for (int index : {64, -1}) {
    const arma::mat spher = *editor->sphericalPositions();
    try {
      editor->setSensorEPosSpher(index, 1.0, 1.0);
      ADD_FAILURE() << index << " did not throw";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "Mat::operator(): index out of bounds");
    }
    EXPECT_TRUE(arma::approx_equal(*editor->sphericalPositions(), spher, "absdiff", 0.0));
  }
}

// Cartesian rows applied in Cartesian mode: spherical positions against numpy
// (sensorconfigeditor_reference.py).
TEST_F(SensorConfigEditor, CartesianRowsConvertToSphericalAsNumpyDoes) {
  struct Row {
    double x, y, z, theta, phi, rho;
  };
  const double nan = std::nan("");
  const std::vector<Row> rows = {
      {0.0, 0.085, 0.0, 1.5707963267948966, 1.5707963267948966, 0.085},
      {0.0, -0.085, 0.0, 1.5707963267948966, 4.71238898038469, 0.085},
      {0.0, 0.0, 0.085, 0.0, 0.0, 0.085},
      {0.06, 0.03, -0.05, 2.211318639474321, 0.46364760900080615, 0.08366600265340755},
      {0.0, 0.0, 0.0, nan, 0.0, 0.0},
  };
  Boxes boxes; // no data: the set stays in the editor
  editor->actionCartesianCoordinates->trigger();
  editor->NSensorsSpin->setValue(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    setCell(r, 1, QStringLiteral("S%1").arg(r));
    setCell(r, 5, QString::number(rows[r].x, 'g', 17));
    setCell(r, 6, QString::number(rows[r].y, 'g', 17));
    setCell(r, 7, QString::number(rows[r].z, 'g', 17));
  }
  editor->OnSetSensorSet();
  const arma::mat& s = *editor->sphericalPositions();
  ASSERT_EQ(s.n_rows, rows.size());
  for (arma::uword r = 0; r < s.n_rows; ++r) {
    SCOPED_TRACE(r);
    if (std::isnan(rows[r].theta))
      EXPECT_TRUE(std::isnan(s(r, 0)));
    else
      EXPECT_NEAR(s(r, 0), rows[r].theta, 1e-14);
    EXPECT_NEAR(s(r, 1), rows[r].phi, 1e-14);
    EXPECT_NEAR(s(r, 2), rows[r].rho, 1e-15);
  }
  EXPECT_EQ(cell(0, 5), QStringLiteral("0")) << "the table keeps the typed Cartesian values";
}

// --- opening and loading ------------------------------------------------------------------------

TEST_F(SensorConfigEditor, OpeningALibraryFileFillsFieldTableAndEnablesSave) {
  const QString file = writeSet(sensorSet(5), path("subject01.qvcfg"));
  settings.sensorCfgFolder = scratch.path() + QLatin1Char('/');
  window->actionSaveSensorSet->setEnabled(false);
  editor->setRadius(0.07F);
  editor->actionCartesianCoordinates->trigger();
  OpenAnswer answer(file);
  window->actionOpenSensorSet->trigger();
  ASSERT_EQ(answer.asked.size(), 1);
  EXPECT_EQ(answer.asked[0], QStringLiteral("Select sensor configuration file:|") +
                                 settings.sensorCfgFolder +
                                 QStringLiteral("|Sensor configurations (*.qvcfg *.vcfg)"));
  EXPECT_EQ(editor->ui.CurrentFileEdit->text(), QStringLiteral("subject01.qvcfg"));
  EXPECT_EQ(editor->currentFile(), file);
  EXPECT_TRUE(window->actionSaveSensorSet->isEnabled());
  ASSERT_EQ(table->rowCount(), 5);
  // Cartesian mode shows x recomputed from the file's angles.
  const vornaData::vornaSensorConfig expected = sensorSet(5);
  EXPECT_EQ(cell(4, 5), QString::number(expected.SensorPosCart(4, 0), 'g', 6));
  EXPECT_EQ(cell(2, 1), QStringLiteral("E3"));
  EXPECT_FLOAT_EQ(editor->radius(), 0.07F) << "opening a file keeps the radius";
}

TEST_F(SensorConfigEditor, AFailedOpenKeepsTheCurrentFileSoSaveWritesTheOldOne) {
  const QString good = writeSet(sensorSet(4), path("a.qvcfg"));
  {
    OpenAnswer answer(good);
    editor->OnOpenSensorSet();
  }
  const QString other = path("notes.txt");
  {
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me\n");
  }
  {
    Boxes boxes;
    OpenAnswer answer(other);
    editor->OnOpenSensorSet();
    ASSERT_EQ(boxes.texts.size(), 1);
    // Titled with the dock the editor is shown in.
    EXPECT_EQ(boxes.titles[0], QStringLiteral("sensor configuration"));
    EXPECT_TRUE(boxes.texts[0].startsWith(
        QStringLiteral("Failed to read sensor configuration:\n\n%1\n").arg(other)));
    EXPECT_TRUE(boxes.texts[0].contains(
        QStringLiteral("Error in ReadSensorConfiguration: unknown file extension!")));
  }
  EXPECT_EQ(editor->currentFile(), good);
  EXPECT_EQ(editor->ui.CurrentFileEdit->text(), QStringLiteral("a.qvcfg"));
  EXPECT_EQ(table->rowCount(), 4);
  Boxes boxes; // the data do not match: Save still writes
  editor->OnSaveSensorSet();
  EXPECT_EQ(readAll(other), QByteArray("keep me\n"));
  EXPECT_EQ(readSet(good).SensorNames.size(), 4u);
}

TEST_F(SensorConfigEditor, LoadingTakesTheFirstRhoAsRadiusAndTheSourceFile) {
  vornaData::vornaSensorConfig config = sensorSet(3, path("study/s07.qvcfg"));
  editor->setSensorConfiguration(config);
  EXPECT_FLOAT_EQ(editor->radius(), 0.085F);
  EXPECT_EQ(editor->ui.CurrentFileEdit->text(), QStringLiteral("s07.qvcfg"));
  EXPECT_EQ(editor->sensorNames(), (QStringList{"E1", "E2", "E3"}));
  // A set without sensors keeps the radius; a list shorter than the positions shows empty cells.
  editor->setRadius(0.1F);
  editor->setSensorConfiguration(vornaData::vornaSensorConfig());
  EXPECT_FLOAT_EQ(editor->radius(), 0.1F);
  EXPECT_EQ(table->rowCount(), 0);
  config.SensorNames.resize(1);
  editor->setSensorConfiguration(config);
  EXPECT_EQ(cell(2, 1), QString());
}

// The Type cell offers the types the files use and takes no typed text: a file name typed over
// it (as after a listing that did not show) leaves the type as it was.
TEST_F(SensorConfigEditor, TheTypeCellOffersTheKnownTypesAndTakesNoTypedText) {
  vornaData::vornaSensorConfig set = sensorSet(3);
  set.SensorTypes[2] = vornaIo::vornaString(QStringLiteral("EOG"));
  editor->setSensorConfiguration(set);
  window->show();
  window->dockEConfigEditor->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  table->setFocus();
  table->setCurrentCell(0, 0);
  // Each key goes where a user's key goes: the widget with the focus.
  for (const QChar c : QStringLiteral("/home/u/s1.qvcfg"))
    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(combo, nullptr) << "the cell is edited with a choice";
  EXPECT_FALSE(combo->isEditable());
  QStringList offered;
  for (int i = 0; i < combo->count(); ++i)
    offered << combo->itemText(i);
  EXPECT_EQ(offered, (QStringList{QStringLiteral("EEG"), QStringLiteral("Status")}));
  QTest::keyClick(combo, Qt::Key_Return);
  QCoreApplication::processEvents(); // the delegate commits from the event loop
  EXPECT_EQ(cell(0, 0), QStringLiteral("EEG"));

  // Another type read from a file stays choosable for its row; a choice reaches the cell.
  table->setCurrentCell(2, 0);
  table->edit(table->currentIndex());
  combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), QStringLiteral("EOG"));
  combo->setCurrentIndex(combo->findText(QStringLiteral("Status")));
  QTest::keyClick(combo, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(cell(2, 0), QStringLiteral("Status"));
  Boxes boxes; // no data loaded
  SaveAnswer answer(path("types"), 0);
  window->actionSaveSensorSetAs->trigger();
  const vornaData::vornaSensorConfig back = readSet(path("types.qvcfg"));
  ASSERT_EQ(back.SensorTypes.size(), 3u);
  EXPECT_EQ(back.SensorTypes[0].toQString(), QStringLiteral("EEG"));
  EXPECT_EQ(back.SensorTypes[2].toQString(), QStringLiteral("Status"));
}

// A paste into the Type column takes what a choice in the cell could give (a known type, or the
// cell's own); any other text leaves the type as it was, while the other columns take theirs.
TEST_F(SensorConfigEditor, APasteIntoTheTypeColumnTakesOnlyTheKnownTypes) {
  struct Case {
    int row;
    const char* clipboard;
    QStringList types; // of the three rows after the paste
    QStringList names;
  };
  const Case cases[] = {
      {0, "Status\tX1", {"Status", "EEG", "EOG"}, {"X1", "E2", "E3"}},
      {0, "/home/u/s1.qvcfg\tX1", {"EEG", "EEG", "EOG"}, {"X1", "E2", "E3"}},
      {0, "EOG", {"EEG", "EEG", "EOG"}, {"E1", "E2", "E3"}},
      {2, "EOG\tX3", {"EEG", "EEG", "EOG"}, {"E1", "E2", "X3"}},
      {0, "\tX1", {"EEG", "EEG", "EOG"}, {"X1", "E2", "E3"}},
      {0, "bogus\nStatus\nEEG", {"EEG", "Status", "EEG"}, {"E1", "E2", "E3"}},
  };
  vornaData::vornaSensorConfig set = sensorSet(3);
  set.SensorTypes[2] = vornaIo::vornaString(QStringLiteral("EOG"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    editor->setSensorConfiguration(set);
    table->setCurrentCell(c.row, 0);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    QTest::keySequence(table, QKeySequence::Paste);
    QStringList types, names;
    for (int r = 0; r < 3; ++r) {
      types << cell(r, 0);
      names << cell(r, 1);
    }
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(names, c.names);
  }
}

// --- applying and clearing
// ------------------------------------------------------------------------

// Renamed sensors, the relabelling answered Yes: the names and positions reach the document, the
// panels, the context menu's and the navigator's lists and the viewer.
TEST_F(SensorConfigEditor, ApplyingAMatchingSetReachesDocumentLabelsAndViewer) {
  loadData(64);
  vornaData::vornaSensorConfig edited = sensorSet(64);
  for (int i = 0; i < 64; ++i)
    edited.SensorNames[size_t(i)] = vornaIo::vornaString(QStringLiteral("N%1").arg(i));
  editor->setSensorConfiguration(edited);
  window->glViewer->operations.clear();
  Boxes boxes(QMessageBox::Yes);
  window->actionSetSensorSet->trigger();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("at 64 positions")));
  const vornaData::vornaSensorConfig& doc = window->doc->sensorConfig;
  const QStringList renamed = edited.SensorNames.toQStringList();
  EXPECT_EQ(*window->eegView->channelLabels, renamed) << "the context menu names as the panels";
  const QComboBox* channels = window->navigator->navigatorChannelButton;
  ASSERT_TRUE(channels);
  ASSERT_EQ(channels->count(), 64);
  EXPECT_EQ(channels->itemText(63), QStringLiteral("N63"));
  ASSERT_EQ(doc.SensorPosSpher.n_rows, 64u);
  EXPECT_TRUE(arma::approx_equal(doc.SensorPosSpher, edited.SensorPosSpher, "reldiff", 1e-5))
      << "six significant digits survive the table";
  EXPECT_EQ(doc.SensorNames[63].toQString(), QStringLiteral("N63"));
  for (const QVornaMainWindow::QVornaEEGViewAxes& axes : window->eegView->channelAxes)
    EXPECT_EQ(axes.channelNames, &window->doc->sensorConfig.SensorNames);
  EXPECT_TRUE(window->eegView->hasData);
  EXPECT_TRUE(window->glViewer->operations.contains(QStringLiteral("setSensorPositions 64")));
  EXPECT_EQ(table->rowCount(), 64);
  EXPECT_EQ(doc.SensorTypes.size(), 64u) << "applying leaves the other fields";
}

// The sensor the user works on stays the current one through Apply, and the navigator's box
// (with its overview) keeps showing it: the unchanged set and one that renames every sensor. A
// box chosen without a current panel keeps its sensor too.
TEST_F(SensorConfigEditor, ApplyingKeepsTheCurrentSensorInTheNavigatorsBox) {
  struct Case {
    const char* what;
    bool renamed;
    bool panelChosen; // chosen on the panel, else only in the box
  };
  const Case cases[] = {{"unchanged set", false, true},
                        {"renamed set", true, true},
                        {"chosen in the box", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadData(64);
    QVornaMainWindow::QVornaEEGView* view = window->eegView;
    QComboBox* box = window->navigator->navigatorChannelButton;
    // As an opening fills it, with the data's names.
    window->navigator->setComboBoxItems(window->doc->sensorConfig.SensorNames.toQStringList());
    view->currentPanel = -1;
    if (c.panelChosen) {
      view->setCurrentPanel(47);
    } else {
      box->setCurrentIndex(47);
      Q_EMIT box->activated(47);
    }
    ASSERT_EQ(box->currentIndex(), 47);
    vornaData::vornaSensorConfig set = sensorSet(64);
    for (int i = 0; c.renamed && i < 64; ++i)
      set.SensorNames[size_t(i)] = vornaIo::vornaString(QStringLiteral("N%1").arg(i + 1));
    editor->setSensorConfiguration(set);
    Boxes boxes(QMessageBox::Yes);
    window->actionSetSensorSet->trigger();
    ASSERT_EQ(window->doc->sensorConfig.SensorNames.toQStringList(),
              set.SensorNames.toQStringList());
    EXPECT_EQ(view->currentPanel, 47);
    EXPECT_EQ(box->currentIndex(), 47);
    EXPECT_EQ(box->currentText().toStdString(), set.SensorNames[47].toQString().toStdString());
    EXPECT_EQ(window->navigator->ActiveNavChannel, 47) << "the overview shows the same sensor";
  }
}

TEST_F(SensorConfigEditor, DegreesAreStoredAsRadiansAndCartesianTablesDeriveAngles) {
  loadData(2);
  editor->setSensorConfiguration(sensorSet(2));
  editor->actionDegrees->trigger();
  setCell(0, 5, QStringLiteral("90"));
  setCell(0, 7, QStringLiteral("0.09"));
  editor->OnSetSensorSet();
  EXPECT_DOUBLE_EQ(window->doc->sensorConfig.SensorPosSpher(0, 0), kPi / 2);
  EXPECT_DOUBLE_EQ(window->doc->sensorConfig.SensorPosSpher(0, 2), 0.09);
  EXPECT_NEAR((*editor->cartesianPositions())(0, 2), 0.0, 1e-15);

  editor->actionCartesianCoordinates->trigger();
  setCell(1, 5, QStringLiteral("0"));
  setCell(1, 6, QStringLiteral("0"));
  setCell(1, 7, QStringLiteral("0.08"));
  editor->OnSetSensorSet();
  EXPECT_DOUBLE_EQ(window->doc->sensorConfig.SensorPosSpher(1, 0), 0.0);
  EXPECT_DOUBLE_EQ(window->doc->sensorConfig.SensorPosSpher(1, 2), 0.08);
}

TEST_F(SensorConfigEditor, RowsAreReadWholeEmptyRowsDropAndABlankedNameStaysBlank) {
  loadData(64);
  editor->setSensorConfiguration(sensorSet(64));
  editor->NSensorsSpin->setValue(70); // six empty rows
  setCell(5, 1, QString());           // sensor 6 loses its name
  setCell(9, 3, QStringLiteral("x")); // not a number
  Boxes boxes(QMessageBox::Yes);
  editor->OnSetSensorSet();
  // The blanked name is a sensor the data name: asked, and named so.
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("at 1 position (")))
      << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("\n\n6: E6 → (no name)\n\n")))
      << boxes.texts[0].toStdString();
  EXPECT_EQ(table->rowCount(), 64);
  const QStringList names = editor->sensorNames();
  ASSERT_EQ(names.size(), 64);
  EXPECT_EQ(names[5], QString());
  EXPECT_EQ(names[6], QStringLiteral("E7")) << "later names stay with their sensors";
  EXPECT_EQ(names[63], QStringLiteral("E64"));
  EXPECT_EQ(cell(5, 1), QString());
  EXPECT_EQ(cell(5, 0), QStringLiteral("EEG"));
  EXPECT_EQ(cell(9, 3), QStringLiteral("x"));
  EXPECT_EQ(window->doc->sensorConfig.SensorNames[6].toQString(), QStringLiteral("E7"));
}

TEST_F(SensorConfigEditor, ACountThatDoesNotMatchTheDataChangesOnlyTheEditor) {
  loadData(64);
  const arma::mat before = window->doc->sensorConfig.SensorPosSpher;
  editor->setSensorConfiguration(sensorSet(63));
  setCell(0, 5, QStringLiteral("1"));
  Boxes boxes;
  editor->OnSetSensorSet();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0],
            QStringLiteral("Sensor configuration could not be applied\nas the number "
                           "of sensors does not match the number of sensors in "
                           "the loaded data!"));
  EXPECT_EQ(editor->sphericalPositions()->n_rows, 63u);
  EXPECT_DOUBLE_EQ((*editor->sphericalPositions())(0, 0), 1.0);
  EXPECT_TRUE(arma::approx_equal(window->doc->sensorConfig.SensorPosSpher, before, "absdiff", 0.0));

  // Saved, the set is written all the same, and the box that it was not applied says so first.
  boxes.texts.clear();
  SaveAnswer answer(path("s63"), 0);
  window->actionSaveSensorSetAs->trigger();
  EXPECT_EQ(readSet(path("s63.qvcfg")).SensorNames.size(), 63u);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0].toStdString(),
            (QStringLiteral("The sensor configuration was saved to ") + path("s63.qvcfg") +
             QStringLiteral(".\n\nIt was not applied to the loaded data: it holds 63 "
                            "sensors, the loaded data 64."))
                .toStdString());
  EXPECT_TRUE(arma::approx_equal(window->doc->sensorConfig.SensorPosSpher, before, "absdiff", 0.0));
}

// A set whose names differ from those the loaded data give their sensors (E2 and E5 swapped, E3
// moved) relabels panels that keep their samples: Apply and Save ask first, naming every such
// position, and only a Yes applies it; Save writes the file whatever the answer and its box says
// so, and a Save As given up in its file dialog neither writes nor applies nor asks. Data whose
// names are only their numbers, or none, take the set by position unasked.
TEST_F(SensorConfigEditor, ASetNamingTheDataOtherwiseIsAppliedOnlyAfterAYes) {
  enum class Names { Own, Numbers, None };
  struct Case {
    const char* what;
    bool save;
    Names names;
    QMessageBox::StandardButton answer;
    bool applied;
    bool cancelled = false; // the file dialog given up
  };
  const Case cases[] = {
      {"apply, No", false, Names::Own, QMessageBox::No, false},
      {"apply, Yes", false, Names::Own, QMessageBox::Yes, true},
      {"apply, box closed", false, Names::Own, QMessageBox::NoButton, false},
      {"save, No", true, Names::Own, QMessageBox::No, false},
      {"save, Yes", true, Names::Own, QMessageBox::Yes, true},
      {"apply to numbered data", false, Names::Numbers, QMessageBox::No, true},
      {"save to unnamed data", true, Names::None, QMessageBox::No, true},
      {"save as, cancelled", true, Names::Own, QMessageBox::Yes, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadData(6);
    vornaData::vornaSensorConfig& data = window->doc->sensorConfig;
    if (c.names != Names::Own)
      for (int i = 0; i < 6; ++i)
        data.SensorNames[size_t(i)] =
            vornaIo::vornaString(c.names == Names::Numbers ? QString::number(i + 1) : QString());
    const QStringList dataNames = data.SensorNames.toQStringList();
    *window->eegView->channelLabels = dataNames;
    const arma::mat dataPositions = data.SensorPosSpher;

    vornaData::vornaSensorConfig set = sensorSet(6);
    set.SensorNames[1] = vornaIo::vornaString("E5");
    set.SensorNames[4] = vornaIo::vornaString("E2");
    set.SensorNames[2] = vornaIo::vornaString("C3");
    set.SensorPosSpher(1, 0) = 0.7;
    const QString file = path("swapped.qvcfg");
    QFile::remove(file);
    editor->setSensorConfiguration(set);
    Boxes boxes(c.answer);
    if (c.save) {
      SaveAnswer answer(c.cancelled ? QString() : path("swapped"), 0);
      window->actionSaveSensorSetAs->trigger();
      EXPECT_EQ(QFile::exists(file), !c.cancelled);
      if (!c.cancelled) {
        EXPECT_EQ(readSet(file).SensorNames.toQStringList(), set.SensorNames.toQStringList());
      }
    } else {
      window->actionSetSensorSet->trigger();
    }
    if (c.names == Names::Own && !c.cancelled) {
      ASSERT_EQ(boxes.texts.size(), 1);
      const QString& text = boxes.texts[0];
      EXPECT_EQ(text.startsWith(QStringLiteral("The sensor configuration was saved to ") + file +
                                QLatin1Char('.')),
                c.save)
          << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("at 3 positions"))) << text.toStdString();
      EXPECT_TRUE(text.contains(QStringLiteral("\n\n2: E2 → E5, 3: E3 → C3, 5: E5 → E2\n\n")))
          << text.toStdString();
    } else {
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    }
    const QStringList shown = data.SensorNames.toQStringList();
    EXPECT_EQ(shown, c.applied ? set.SensorNames.toQStringList() : dataNames);
    EXPECT_EQ(data.SensorPosSpher(1, 0), c.applied ? 0.7 : dataPositions(1, 0));
    // The context menu names each panel as its title does.
    EXPECT_EQ(*window->eegView->channelLabels, shown);
    EXPECT_EQ(editor->sensorNames(), set.SensorNames.toQStringList()) << "the editor keeps it";
  }
}

TEST_F(SensorConfigEditor, ClearEmptiesTablesAndDisablesSaveUntilTheNextApply) {
  editor->setSensorConfiguration(sensorSet(8));
  QVornaDockWidgets::QVornaMEGSensorConfigEditor* meg = window->QVMEGSConfigEd;
  meg->fillPointTables(arma::mat(3, 3, arma::fill::ones), {"a", "b", "c"}, arma::vec{1, 2, 3});
  window->actionSaveSensorSet->setEnabled(true);
  window->actionClearSensorSet->trigger();
  EXPECT_FALSE(window->actionSaveSensorSet->isEnabled());
  EXPECT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 1), nullptr);
  EXPECT_EQ(header(1), QStringLiteral("Name"));
  EXPECT_EQ(meg->ui.sfpTable->rowCount(), 1);
  EXPECT_EQ(meg->ui.sfpTable->item(0, 0), nullptr);
  EXPECT_EQ(meg->ui.centerTable->item(0, 0), nullptr);
  EXPECT_EQ(editor->sphericalPositions()->n_elem, 0u);
  EXPECT_EQ(editor->sensorNames().size(), 8) << "the lists stay";
  Boxes boxes;
  editor->OnSetSensorSet();
  EXPECT_TRUE(window->actionSaveSensorSet->isEnabled());
  EXPECT_TRUE(boxes.texts.isEmpty()) << "an empty table applies nothing";
}

// Without data an apply has nothing to reach: the box says so (not that the counts differ), the
// editor keeps the set, and Save As writes it without a word on the apply. An editor without
// sensors says there is nothing to save and asks for no name.
TEST_F(SensorConfigEditor, WithoutDataApplySaysSoAndSavingSaysWhetherThereIsASet) {
  ASSERT_TRUE(window->doc->dataSets.isEmpty());
  editor->setSensorConfiguration(sensorSet(5));
  {
    Boxes boxes;
    window->actionSetSensorSet->trigger();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("No data are loaded")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("5 sensors")));
    EXPECT_FALSE(boxes.texts[0].contains(QStringLiteral("does not match")));
    EXPECT_EQ(editor->sensorNames().size(), 5);
  }
  {
    Boxes boxes;
    SaveAnswer answer(path("nodata"), 0);
    window->actionSaveSensorSetAs->trigger();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(readSet(path("nodata.qvcfg")).SensorNames.size(), 5u);
  }
  window->actionClearSensorSet->trigger();
  for (QAction* save : {window->actionSaveSensorSetAs, window->actionSaveSensorSet}) {
    SCOPED_TRACE(save->objectName().toStdString());
    Boxes boxes;
    SaveAnswer answer(path("empty"), 0);
    save->setEnabled(true);
    save->trigger();
    EXPECT_EQ(answer.calls, 0);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(
        boxes.texts[0].startsWith(QStringLiteral("There is no sensor configuration to save")));
    EXPECT_FALSE(QFile::exists(path("empty.qvcfg")));
  }
}

// --- saving ---------------------------------------------------------------------------------

TEST_F(SensorConfigEditor, SaveAsGivesTheFormatsExtensionAndReadsBackEqual) {
  QDir(scratch.path()).mkpath(QStringLiteral("my.data"));
  struct Case {
    const char* typed;
    int filter;
    const char* written;
  };
  const std::vector<Case> cases = {
      {"s1", 0, "s1.qvcfg"},
      {"s1", 1, "s1.vcfg"},
      {"s2.txt", 0, "s2.qvcfg"},
      {"s3.QVCFG", 0, "s3.qvcfg"},
      {"my.data/s4", 0, "my.data/s4.qvcfg"},
      {"s5.qvcfg", 0, "s5.qvcfg"},
  };
  const vornaData::vornaSensorConfig set = sensorSet(6);
  editor->setSensorConfiguration(set);
  Boxes boxes; // no data loaded: the saves apply the set to none and need no word on it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SaveAnswer answer(path(c.typed), c.filter);
    window->actionSaveSensorSetAs->trigger();
    const QString written = path(c.written);
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_EQ(editor->currentFile(), written);
    EXPECT_EQ(editor->ui.CurrentFileEdit->text(), QFileInfo(written).fileName());
    EXPECT_EQ(defPathSetting(1, QString()), QFileInfo(written).path() + QLatin1Char('/'));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Sensor configuration saved"));
    const vornaData::vornaSensorConfig back = readSet(written);
    ASSERT_EQ(back.SensorNames.size(), 6u);
    // The Matlab format pads names with blanks.
    EXPECT_EQ(back.SensorNames[5].toQString().trimmed(), QStringLiteral("E6"));
    EXPECT_TRUE(arma::approx_equal(back.SensorPosSpher.cols(0, 1), set.SensorPosSpher.cols(0, 1),
                                   "reldiff", 1e-5));
    // The very doubles in the text file; in the electrode file their single-precision values.
    const arma::mat want =
        c.filter == 0 ? arma::mat(set.SensorPosSpher.cols(0, 1))
                      : arma::conv_to<arma::mat>::from(
                            arma::conv_to<arma::fmat>::from(set.SensorPosSpher.cols(0, 1)));
    EXPECT_TRUE(arma::approx_equal(back.SensorPosSpher.cols(0, 1), want, "absdiff", 0.0));
  }
  EXPECT_FALSE(QFile::exists(path("s2.txt")));
  EXPECT_EQ(boxes.texts.join(u'|').toStdString(), "");
}

// The shipped 72-channel cap opened, one cell typed in, saved under a new name: every value the
// user did not touch is written as the source holds it, in its text (the table shows only six
// digits), and the typed one as typed, in each coordinate display.
TEST_F(SensorConfigEditor, SaveAsWritesUntouchedValuesAtFullPrecisionAndTypedOnesAsTyped) {
  const QString source = QString::fromStdString(
      (vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_72.qvcfg").string());
  const vornaData::vornaSensorConfig shipped = readSet(source);
  const arma::uword n = shipped.SensorPosSpher.n_rows;
  ASSERT_EQ(n, 72u);
  struct Case {
    const char* display;
    int column;          // the table column typed in, on row 3
    const char* typed;   // what the user typed
    const char* written; // the text the file then holds in that row; nullptr: not one number
  };
  const Case cases[] = {
      {"radians", 5, "1.6057", "1.6057"},
      {"degrees", 6, "92", nullptr},
      {"cartesian", 5, "0.5", nullptr},
      {"radians", 3, "0.25", "0.25"}, // the reference weight
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display) + " " + c.typed);
    OpenAnswer open(source);
    window->actionOpenSensorSet->trigger();
    ASSERT_EQ(table->rowCount(), int(n));
    if (std::string(c.display) == "cartesian")
      editor->actionCartesianCoordinates->trigger();
    else {
      editor->actionSphericalCoordinates->trigger();
      (std::string(c.display) == "degrees" ? editor->actionDegrees : editor->actionRadians)
          ->trigger();
    }
    ASSERT_NE(cell(3, c.column), QString::fromLatin1(c.typed));
    // As the table's editor hands a typed text to its cell.
    table->item(3, c.column)->setData(Qt::EditRole, QString::fromLatin1(c.typed));
    const QString written = path(("cap" + std::to_string(++k)).c_str()) + ".qvcfg";
    Boxes boxes; // answers any box
    SaveAnswer answer(written, 0);
    window->actionSaveSensorSetAs->trigger();
    ASSERT_TRUE(QFile::exists(written));
    const vornaData::vornaSensorConfig back = readSet(written);
    ASSERT_EQ(back.SensorPosSpher.n_rows, n);
    for (arma::uword r = 0; r < n; ++r) {
      if (r != 3 || c.column == 3) {
        for (arma::uword j = 0; j < 3; ++j)
          EXPECT_EQ(back.SensorPosSpher(r, j), shipped.SensorPosSpher(r, j))
              << "row " << r << " column " << j;
      }
      if (r != 3 || c.column != 3) {
        EXPECT_EQ(back.SensorRefWeight[r], shipped.SensorRefWeight[r]) << "row " << r;
      }
    }
    // Untouched rows come back as the source writes them, 17-digit numbers and all.
    const QList<QByteArray> sourceLines = readAll(source).split('\n');
    const QList<QByteArray> writtenLines = readAll(written).split('\n');
    ASSERT_EQ(writtenLines.size(), sourceLines.size());
    for (int i = 0; i < writtenLines.size(); ++i) {
      if (i != 4) {
        EXPECT_EQ(writtenLines[i].toStdString(), sourceLines[i].toStdString()) << "line " << i;
      }
    }
    const QString row3 = QString::fromUtf8(writtenLines.value(4));
    const QStringList fields = row3.split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 8) << row3.toStdString();
    if (c.written) {
      EXPECT_EQ(fields[c.column], QString::fromLatin1(c.written)) << row3.toStdString();
    }
    if (std::string(c.display) == "degrees") {
      EXPECT_EQ(back.SensorPosSpher(3, 1), 92.0 / 180.0 * kPi);
      EXPECT_EQ(back.SensorPosSpher(3, 0), shipped.SensorPosSpher(3, 0)) << "theta untouched";
    }
    if (std::string(c.display) == "cartesian") {
      EXPECT_NEAR(vornaMath::Sphere2CartD(back.SensorPosSpher.rows(3, 3), 1, 3, 1.0, 1)(0, 0), 0.5,
                  1e-12);
      EXPECT_NE(back.SensorPosSpher(3, 0), shipped.SensorPosSpher(3, 0));
    }
  }
}

// The shipped cap lies beside an average opened in VIEW AVERAGE: the editor shows the data set's
// configuration. One weight typed in and saved under a new name: every other line of the file is
// the source's line byte for byte (numbers of up to 17 digits, shown with six), and the typed row
// differs only in the typed field.
TEST_F(SensorConfigEditor, SaveAsOfTheOpenedDataSetsSetKeepsEveryUntouchedLine) {
  const QString shipped = QString::fromStdString(
      (vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_72.qvcfg").string());
  const QByteArray source = readAll(shipped);
  const QList<QByteArray> sourceLines = source.split('\n');
  ASSERT_EQ(sourceLines.size(), 73);        // header and 72 rows, no line feed after the last
  vornaTest::TemporaryStudy study(*window); // the opening reads it strictly
  const QString average = QDir(study.path()).filePath(QStringLiteral("s01.at"));
  const arma::Mat<double> data(72, 20, arma::fill::ones);
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(average.toStdString()), data,
                                               72, 20, {}, {}, 500.0f, {}, {}, 1, 0, 1, 0, -1, -1,
                                               0, {})
                  .narrow.empty());
  ASSERT_TRUE(QFile::copy(shipped, QDir(study.path()).filePath(QStringLiteral("s01.qvcfg"))));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  window->openDataFile(average, false, false, 23);
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(table->rowCount(), 72);
  ASSERT_EQ(editor->currentFile(), QDir(study.path()).filePath(QStringLiteral("s01.qvcfg")));
  // As the table's editor hands a typed text to its cell: row 3's reference weight.
  table->item(3, 3)->setData(Qt::EditRole, QStringLiteral("0.5"));
  const QString written = path("fromdata.qvcfg");
  SaveAnswer answer(written, 0);
  window->actionSaveSensorSetAs->trigger();
  const QList<QByteArray> lines = readAll(written).split('\n');
  ASSERT_EQ(lines.size(), sourceLines.size());
  for (int i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    QList<QByteArray> expected = sourceLines[i].split('\t');
    if (i == 4)
      expected[3] = "0.5";
    EXPECT_EQ(lines[i].toStdString(), expected.join('\t').toStdString());
  }
}

// The shipped cap with its reference Cz taken out of the raw file and saved, as the ERP/ERF
// analysis writes the configuration of its epochs: Cz stays in its row (48 of 72) as "No".
// Loaded from the system or opened, the editor shows the 72 rows as the file holds them and lists
// them so; saved, the file comes back byte for byte, and with one typed weight (of a sensor in
// the raw file, or of Cz) only that field changes. Applied, the data get the 71 sensors they
// hold.
TEST_F(SensorConfigEditor, ASetWithASensorNotInTheRawFileIsShownListedAndSavedRowForRow) {
  const QString shipped = QString::fromStdString(
      (vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_72.qvcfg").string());
  vornaData::vornaSensorConfig cap = readSet(shipped);
  ASSERT_EQ(cap.SensorNames.indexOf("Cz"), 47);
  cap.removeReference(47);
  const QString file = path("ERP00101_r.qvcfg");
  writeSet(cap, file);
  const QByteArray written = vornaTest::fileBytes(file);
  const QList<QList<QByteArray>> rows = vornaTest::sensorFileRows(written);
  ASSERT_EQ(rows.size(), 72);
  ASSERT_EQ(rows[47][1], "Cz");
  ASSERT_EQ(rows[47][2], "No");

  struct Case {
    bool opened; // else loaded from the system
    int row;     // the weight typed in
    const char* weight;
  };
  const Case cases[] = {{false, 3, "0.5"}, {true, 47, "0.25"}};
  Boxes boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened ? "opened" : "loaded");
    {
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(written);
    }
    if (c.opened) {
      editor->setSensorConfiguration(sensorSet(3));
      OpenAnswer answer(file);
      window->actionOpenSensorSet->trigger();
    } else {
      editor->setSensorConfiguration(readSet(file));
    }
    ASSERT_EQ(editor->currentFile(), file);
    EXPECT_EQ(editor->NSensorsSpin->value(), 72);
    vornaTest::expectTableShowsFileRows(*table, file);
    const QStringList listed = editor->sensorSetText().split(QLatin1Char('\n'));
    ASSERT_EQ(listed.size(), 74); // header, 72 rows, the empty rest after the last line feed
    for (int r = 0; r < 72; ++r) {
      const QStringList fields = listed[r + 1].split(QLatin1Char('\t'));
      ASSERT_EQ(fields.size(), 8);
      for (const int f : {0, 1, 2, 4})
        EXPECT_EQ(fields[f].toUtf8(), rows[r][f]) << "row " << r << " field " << f;
    }
    const QString html = cellsWithoutStyle(editor->sensorSetHtml());
    EXPECT_EQ(html.count(QStringLiteral("<td>No</td>")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Cz</td><td>No</td>")));

    window->actionSaveSensorSet->trigger();
    EXPECT_EQ(vornaTest::fileBytes(file).toStdString(), written.toStdString());
    table->item(c.row, 3)->setData(Qt::EditRole, QString::fromLatin1(c.weight));
    window->actionSaveSensorSet->trigger();
    vornaTest::expectOnlyFieldChanged(written, file, c.row, 3, c.weight);
    const vornaData::vornaSensorConfig back = readSet(file);
    EXPECT_EQ(back.NSensors, 71);
    ASSERT_EQ(back.NSensorsNotInRawFile, 1);
    EXPECT_EQ(back.SensorNamesNotInRawFile[0].toQString(), QStringLiteral("Cz"));
  }
  EXPECT_EQ(boxes.texts.join(u'|').toStdString(), "");

  // Data analysed with this set name its sensors so: nothing to ask.
  loadData(71);
  window->doc->sensorConfig.SensorNames = cap.SensorNames;
  editor->setSensorConfiguration(readSet(file));
  window->actionSetSensorSet->trigger();
  EXPECT_EQ(boxes.texts.join(u'|').toStdString(), "");
  EXPECT_EQ(window->doc->sensorConfig.SensorNames.toQStringList(), cap.SensorNames.toQStringList());
  vornaTest::expectTableShowsFileRows(*table, file);
}

TEST_F(SensorConfigEditor, SaveWithoutAFileAsksAndAFailedOrUnknownSaveKeepsThePath) {
  editor->setSensorConfiguration(sensorSet(3));
  ASSERT_TRUE(editor->currentFile().isEmpty());
  Boxes boxes;
  {
    SaveAnswer answer(path("first"), 0);
    window->actionSaveSensorSet->trigger();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.captions.value(0), QStringLiteral("Name sensor configuration:"));
  }
  EXPECT_EQ(editor->currentFile(), path("first.qvcfg"));
  {
    // Save writes the current file in the format its extension names, without asking.
    SaveAnswer answer(path("never"), 0);
    editor->OnSaveSensorSet();
    EXPECT_EQ(answer.calls, 0);
  }
  const int before = int(boxes.texts.size());
  {
    SaveAnswer answer(path("missing/folder/s9"), 0);
    vornaTest::LogCapture log;
    editor->OnSaveSensorSetAs();
    ASSERT_EQ(boxes.texts.size(), before + 1); // no data loaded: the failure alone
    EXPECT_TRUE(
        boxes.texts.last().startsWith(QStringLiteral("Failed to save sensor configuration.")));
    // The failure stays in the log file too.
    EXPECT_TRUE(log.contains(QStringLiteral("sensor configuration not saved: ") +
                             path("missing/folder/s9.qvcfg")))
        << log.lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(answer.startFolders.value(0), path("first.qvcfg"));
  }
  EXPECT_EQ(editor->currentFile(), path("first.qvcfg"));
  EXPECT_EQ(editor->ui.CurrentFileEdit->text(), QStringLiteral("first.qvcfg"));
  {
    SaveAnswer answer(path("other"), -1);
    editor->OnSaveSensorSetAs();
  }
  EXPECT_FALSE(QFile::exists(path("other")));
  EXPECT_FALSE(QFile::exists(path("other.qvcfg")));
  EXPECT_EQ(editor->currentFile(), path("first.qvcfg"));
}

// --- listings -----------------------------------------------------------------------------------

TEST_F(SensorConfigEditor, ListingsCopyTheTableAndTheHtmlOneEscapesCells) {
  vornaData::vornaSensorConfig config = sensorSet(3);
  config.SensorNames[1] = vornaIo::vornaString(QStringLiteral("<b>Cz&"));
  editor->setSensorConfiguration(config);
  const QStringList lines = editor->sensorSetText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 5); // header, three rows, the empty rest after the last line feed
  EXPECT_EQ(lines[0], QStringLiteral("Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho"));
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(lines[r].count(QLatin1Char('\t')), 7);
    EXPECT_EQ(lines[r].split(QLatin1Char('\t')).size(), 8);
  }
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("EEG\t<b>Cz&\tYes\t0\tNone\t")));
  const QString html = cellsWithoutStyle(editor->sensorSetHtml());
  EXPECT_TRUE(html.startsWith(QStringLiteral("<html><body><table border=\"0\"><tr><td>Type</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;b&gt;Cz&amp;</td>")));
  EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
  EXPECT_EQ(html.count(QStringLiteral("<tr>")), 4);
  EXPECT_TRUE(html.endsWith(QStringLiteral("</table></body></html>")));
}

// Both layouts, the form before any fill and the HTML listing of each name the columns as the
// table shows them, column 2 as the sensor configuration file does; the listing's numbers stay
// whole however narrow the window showing it.
TEST_F(SensorConfigEditor, TheTableAndItsHtmlListingNameTheColumnsAlike) {
  const QStringList spherical = {"Type",    "Name",  "InRawFile", "RefWeight",
                                 "Occular", "Theta", "Phi",       "Radius"};
  const QStringList cartesian = {"Type",    "Name", "InRawFile", "RefWeight",
                                 "Occular", "X",    "Y",         "Z"};
  const auto headers = [this] {
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
      out << header(c);
    return out;
  };
  EXPECT_EQ(headers(), spherical) << "the form";
  vornaData::vornaSensorConfig config = sensorSet(2);
  config.SensorPosSpher(0, 0) = 0.872665;
  editor->setSensorConfiguration(config);
  const struct {
    QAction* view;
    const QStringList& titles;
  } views[] = {{editor->actionSphericalCoordinates, spherical},
               {editor->actionCartesianCoordinates, cartesian},
               {editor->actionSphericalCoordinates, spherical}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.view->objectName().toStdString());
    v.view->trigger();
    EXPECT_EQ(headers(), v.titles);
    QTextDocument listing;
    listing.setHtml(editor->sensorSetHtml());
    listing.setTextWidth(10); // narrower than any number
    listing.size();           // lays the document out
    QTextTable* shown = nullptr;
    for (QTextBlock b = listing.begin(); b.isValid() && !shown; b = b.next())
      shown = qobject_cast<QTextTable*>(QTextCursor(b).currentTable());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->rows(), 3);
    ASSERT_EQ(shown->columns(), 8);
    QStringList titles;
    for (int c = 0; c < 8; ++c) {
      const QTextTableCell title = shown->cellAt(0, c);
      QTextCursor cursor = title.firstCursorPosition();
      cursor.setPosition(title.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      titles << cursor.selectedText();
    }
    EXPECT_EQ(titles, v.titles);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 8; ++c) {
        const QTextBlock cell = shown->cellAt(r, c).firstCursorPosition().block();
        EXPECT_LE(cell.layout()->lineCount(), 1)
            << r << "," << c << ": " << cell.text().toStdString();
      }
  }
}

TEST_F(SensorConfigEditor, ListingsGoWhereTheSettingsSay) {
  editor->setSensorConfiguration(sensorSet(2));
  QVornaDockWidgets::QVornaTextEditor* text = window->textEditor;
  // Built-in editor.
  settings.useExternalTextEditor = false;
  settings.useBuiltInTextEditor = true;
  window->actionTextEditor->setChecked(false);
  window->actionSaveSensorSetText->trigger();
  EXPECT_TRUE(text->isVisible());
  EXPECT_TRUE(window->actionTextEditor->isChecked());
  EXPECT_EQ(text->textEdit->toPlainText(), editor->sensorSetText());
  EXPECT_TRUE(text->currentFile.isEmpty());
  text->hide();

  // Both off: nothing.
  settings.useBuiltInTextEditorForWebbrowser = false;
  settings.useExternalWebbrowser = false;
  text->textEdit->clear();
  text->textEdit->document()->setModified(false);
  window->actionSaveSensorSetHtml->trigger();
  EXPECT_FALSE(text->isVisible());
  EXPECT_TRUE(text->textEdit->toPlainText().isEmpty());

  // Outside program: started with the temporary file as its one argument.
  const QString record = path("arguments.txt");
  const QString stub = path("stub.sh");
  {
    QFile script(stub);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(record).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QDir(scratch.path()).mkpath(QStringLiteral("study"));
  window->studyFolderCombo->setEditText(path("study"));
  settings.useExternalWebbrowser = true;
  settings.externalWebbrowserPath = stub;
  window->actionSaveSensorSetHtml->trigger();
  const QString listing = path("study/SensorSetTmp.html");
  // The stub writes its arguments some time after it started: wait for the whole line.
  vornaTest::waitFor([&] { return readAll(record) == listing.toUtf8() + '\n'; }, 30000);
  EXPECT_EQ(readAll(record), listing.toUtf8() + '\n');
  EXPECT_EQ(QString::fromUtf8(readAll(listing)), editor->sensorSetHtml());
  EXPECT_FALSE(text->isVisible());
}

// The window holds no settings record of its own in the program: the listings follow the
// program's record, whose defaults put both into the built-in text editor, shown in front.
TEST_F(SensorConfigEditor, ListingsWithTheProgramsDefaultSettingsShowInTheTextEditor) {
  window->applicationSettings = nullptr;
  editor->setSensorConfiguration(sensorSet(2));
  QVornaDockWidgets::QVornaTextEditor* text = window->textEditor;
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (QAction* action : {window->actionSaveSensorSetText, window->actionSaveSensorSetHtml}) {
    SCOPED_TRACE(action->objectName().toStdString());
    text->hide();
    window->actionTextEditor->setChecked(false);
    window->activateWindow();
    text->textEdit->clear();
    text->textEdit->document()->setModified(false);
    action->trigger();
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(text)) << "typing goes to the listing";
    EXPECT_TRUE(window->actionTextEditor->isChecked());
    for (const char* shown : {"Type", "Theta", "E2"})
      EXPECT_TRUE(text->textEdit->toPlainText().contains(QLatin1String(shown))) << shown;
  }
  EXPECT_TRUE(text->textEdit->toHtml().contains(QStringLiteral("<table")));
  text->hide();
}

TEST_F(SensorConfigEditor, WithoutAStudyFolderTheTemporaryListingGoesToTheTempFolder) {
  editor->setSensorConfiguration(sensorSet(2));
  window->studyFolderCombo->setEditText(QString());
  settings.useExternalTextEditor = true;
  settings.customTextEditorPath = QStringLiteral("/nonexistent/editor-program");
  const QString listing = QDir(QDir::tempPath()).filePath(QStringLiteral("SensorSetTmp.qvcfg"));
  QFile::remove(listing);
  Boxes boxes;
  window->actionSaveSensorSetText->trigger();
  EXPECT_TRUE(boxes.texts.isEmpty()) << "a program that does not start is only logged";
  EXPECT_EQ(QString::fromUtf8(readAll(listing)), editor->sensorSetText());
  EXPECT_FALSE(QFile::exists(QStringLiteral("/SensorSetTmp.qvcfg")));
  QFile::remove(listing);
}

} // namespace
