// Numbers typed as the user means them: in every number box of every dialog and dock, under a
// decimal-point and a decimal-comma locale, "0.25" and "0,25" give 0.25 (or a refusal), never 25,
// and what a study stores is written with a point.
#include "../dialogs/everydialog.h"
#include "../study/memorycredentialstore.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "mainwindow/qvornamain.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"
#include "widgets/numberentry.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolTip>

#include <cmath>

namespace {

// Restores the default locale the other tests of the program expect.
struct DefaultLocale {
  explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~DefaultLocale() { QLocale::setDefault(before); }
  QLocale before = QLocale();
};

double valueOf(const QAbstractSpinBox& box) {
  if (const auto* decimal = qobject_cast<const QDoubleSpinBox*>(&box))
    return decimal->value();
  return qobject_cast<const QSpinBox*>(&box)->value();
}

std::pair<double, double> rangeOf(const QAbstractSpinBox& box) {
  if (const auto* decimal = qobject_cast<const QDoubleSpinBox*>(&box))
    return {decimal->minimum(), decimal->maximum()};
  const auto* whole = qobject_cast<const QSpinBox*>(&box);
  return {whole->minimum(), whole->maximum()};
}

// A box a user can type into: it and every widget it lies in enabled.
void makeTypable(QAbstractSpinBox& box) {
  for (QWidget* w = &box; w; w = w->parentWidget())
    w->setEnabled(true);
  box.setReadOnly(false);
}

// Typed over the box's whole text, then the edit ends as Tab or Return ends it.
double typeInto(QAbstractSpinBox& box, const QString& text) {
  box.selectAll();
  QTest::keyClicks(&box, text);
  box.interpretText();
  return valueOf(box);
}

// Every number box of the main window, its docks and every dialog its menus open.
QList<QAbstractSpinBox*> everyNumberBox(QVornaMainWindow::QVornaMain& window) {
  QSet<QAbstractSpinBox*> seen;
  QList<QAbstractSpinBox*> boxes;
  const auto take = [&](QObject& holder) {
    for (QAbstractSpinBox* box : holder.findChildren<QAbstractSpinBox*>())
      if ((qobject_cast<QDoubleSpinBox*>(box) || qobject_cast<QSpinBox*>(box)) &&
          !seen.contains(box)) {
        seen.insert(box);
        boxes << box;
      }
  };
  for (const vornaTest::FitDialogRow& row : vornaTest::fitDialogRows())
    if (QDialog* dialog = row.open(window))
      take(*dialog);
  take(window);
  return boxes;
}

TEST(NumberEntry, EveryNumberBoxReadsEitherSeparatorAsTheDecimalOneInEveryLocale) {
  vornaTest::application();
  QVornaWidgets::installNumberEntry(*QCoreApplication::instance());
  vornaTest::ScopedMemoryStore secrets;
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                QLocale(QLocale::English, QLocale::UnitedStates)}) {
    SCOPED_TRACE(locale.name().toStdString());
    const DefaultLocale inUse(locale);
    auto window = vornaTest::mainWindow();
    const QList<QAbstractSpinBox*> boxes = everyNumberBox(*window);
    // The study dialog alone has a few hundred: a missed dialog would not go unseen.
    ASSERT_GT(boxes.size(), 200);
    int fractions = 0;
    for (QAbstractSpinBox* box : boxes) {
      SCOPED_TRACE(box->objectName().toStdString());
      makeTypable(*box);
      const auto [lowest, highest] = rangeOf(*box);
      const auto* decimal = qobject_cast<QDoubleSpinBox*>(box);
      const bool takes = decimal && decimal->decimals() >= 2 && lowest <= 0.25 && 0.25 <= highest;
      for (const QString& typed : {QStringLiteral("0.25"), QStringLiteral("0,25")}) {
        SCOPED_TRACE(typed.toStdString());
        const double before = valueOf(*box);
        const double after = typeInto(*box, typed);
        if (takes) {
          EXPECT_EQ(after, 0.25) << box->text().toStdString() << " in " << lowest << ".."
                                 << highest;
          ++fractions;
          continue;
        }
        // Refused, moved into the range or cut to the box's decimals: never the digits joined.
        EXPECT_TRUE(after == before || after == lowest || after == highest || std::abs(after) < 1.0)
            << after << " from " << before << " in " << lowest << ".." << highest;
      }
    }
    EXPECT_GT(fractions, 20);
  }
}

// A box of whole numbers takes neither separator nor the digits after it, and says so.
TEST(NumberEntry, ABoxOfWholeNumbersRefusesTheFractionWithAWord) {
  vornaTest::application();
  QVornaWidgets::installNumberEntry(*QCoreApplication::instance());
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QSpinBox whole;
    whole.setLocale(locale);
    whole.setRange(0, 100000);
    whole.show();
    for (const QString& typed : {QStringLiteral("0.25"), QStringLiteral("0,25")}) {
      SCOPED_TRACE(typed.toStdString());
      whole.setValue(7);
      EXPECT_EQ(typeInto(whole, typed), 0);
      EXPECT_EQ(QToolTip::text().toStdString(),
                QVornaWidgets::wholeNumbersWord(typed.at(1)).toStdString());
      // A new number after the refusal is taken whole.
      EXPECT_EQ(typeInto(whole, QStringLiteral("1500")), 1500);
    }
    QDoubleSpinBox noDecimals;
    noDecimals.setLocale(locale);
    noDecimals.setDecimals(0);
    noDecimals.setRange(0, 100000);
    EXPECT_EQ(typeInto(noDecimals, QStringLiteral("3.5")), 3);
  }
}

// Typed under a decimal-comma locale, the study stores the number with a point.
TEST(NumberEntry, AStudyValueTypedUnderAGermanLocaleIsStoredWithAPoint) {
  vornaTest::application();
  QVornaWidgets::installNumberEntry(*QCoreApplication::instance());
  vornaTest::ScopedMemoryStore secrets;
  const DefaultLocale inUse(QLocale(QLocale::German, QLocale::Germany));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath(QStringLiteral("qvornadef.ini"));
  QVornaDialogs::QVornaConfigureStudyDialog dialog(nullptr);
  dialog.workingDefinition = QVornaData::QVornaDef(file);
  QDoubleSpinBox& precision = *dialog.MARKERAnalysisRoundToPrecisionSpin;
  ASSERT_LE(precision.minimum(), 0.25);
  for (const QString& typed : {QStringLiteral("0.25"), QStringLiteral("0,25")}) {
    SCOPED_TRACE(typed.toStdString());
    precision.setValue(1.0);
    EXPECT_EQ(typeInto(precision, typed), 0.25);
    EXPECT_EQ(precision.text().toStdString(),
              QLocale().toString(0.25, 'f', precision.decimals()).toStdString());
    ASSERT_TRUE(dialog.applyToDefinition());
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("MARKER_RoundToPrecision=0.25\n"));
  }
}

// Numbers shown beside the boxes follow the boxes' locale, without group separators; numbers
// typed into text fields read either separator as the decimal one, never a group separator.
TEST(NumberEntry, NumbersShownAndTypedOutsideTheBoxes) {
  const struct {
    double value;
    int precision;
    char format;
    const char* c;
    const char* de;
  } shown[] = {{49.5, 6, 'g', "49.5", "49,5"},
               {3.90625, 6, 'g', "3.90625", "3,90625"},
               {1250.5, 6, 'g', "1250.5", "1250,5"},
               {86400, 2, 'f', "86400.00", "86400,00"},
               {250, 6, 'g', "250", "250"}};
  const struct {
    const char* text;
    double value;
    bool ok;
  } typed[] = {{"0.25", 0.25, true},  {"0,25", 0.25, true},    {" 2,5 ", 2.5, true},
               {"-1,5", -1.5, true},  {"7", 7, true},          {"1.000,5", 0, false},
               {"1,000.5", 0, false}, {"1.000.000", 0, false}, {"abc", 0, false},
               {"", 0, false}};
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    const DefaultLocale inUse(locale);
    const bool german = locale.language() == QLocale::German;
    for (const auto& c : shown)
      EXPECT_EQ(QVornaWidgets::shownNumber(c.value, c.precision, c.format).toStdString(),
                german ? c.de : c.c);
    for (const auto& c : typed) {
      SCOPED_TRACE(c.text);
      bool ok = !c.ok;
      EXPECT_EQ(QVornaWidgets::typedNumber(QString::fromLatin1(c.text), &ok), c.value);
      EXPECT_EQ(ok, c.ok);
    }
  }
}

} // namespace
