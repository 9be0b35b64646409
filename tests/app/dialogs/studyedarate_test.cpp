// The study configuration's EDA analysis rate: a rate whose result rows the save cannot tell
// apart is said beside its box as it is typed, naming the rates that work, and OK and Apply
// refuse it; a rate that works is taken.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;

// The box layout (at any depth under `layout`) that holds `widget`.
QBoxLayout* rowOf(QLayout* layout, QWidget* widget) {
  if (!layout)
    return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0)
    return box;
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* inner = rowOf(layout->itemAt(i)->layout(), widget))
      return inner;
  return nullptr;
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StudyEdaRate, ARateTheSaveCannotStoreIsRefusedBesideTheBoxAndAtOkAndApply) {
  vornaTest::application();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  QVornaData::QVornaDef definition;
  bool failed = false;
  definition.saveAll(&failed, path);
  ASSERT_FALSE(failed);
  definition.filePath = path;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaConfigureStudyDialog dialog{nullptr};
  dialog.setDefinition(folder.path(), definition);
  QDoubleSpinBox* spin = dialog.EDA_AnalysisSampleRateSpin;
  auto* notice = dialog.findChild<QLabel*>(QStringLiteral("EDA_AnalysisSampleRateNotice"));
  ASSERT_NE(notice, nullptr);
  // Beside the box, in its row.
  QBoxLayout* row = rowOf(spin->parentWidget()->layout(), spin);
  ASSERT_NE(row, nullptr);
  EXPECT_GT(row->indexOf(notice), row->indexOf(spin));
  // The study's 16 Hz works: nothing is said.
  EXPECT_TRUE(notice->isHidden());

  const struct {
    const char* typed;
    bool refused;
  } cases[] = {{"2000", true}, {"1024", true}, {"1000", false}, {"500", false}, {"3", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.texts.clear();
    const QByteArray held = contents(path);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QLatin1String(c.typed));
    ASSERT_EQ(spin->value(), QByteArray(c.typed).toDouble());
    if (!c.refused) {
      EXPECT_TRUE(notice->isHidden()) << notice->text().toStdString();
      dialog.OnApply();
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
      EXPECT_EQ(dialog.workingDefinition.EDA_AnalysisSampleRate, spin->value());
      continue;
    }
    const QString words = QStringLiteral("The EDA analysis rate %1 Hz cannot be stored: the "
                                         "results keep one row per sample, told apart by its "
                                         "millisecond, and above 1000 Hz two samples fall on the "
                                         "same one. Rates that work: 1 to 1000 Hz.")
                              .arg(QLatin1String(c.typed));
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(), words);
    // Apply and OK say the same and take nothing: the study's file stays as it was.
    const int before = dialog.workingDefinition.EDA_AnalysisSampleRate;
    dialog.analysisList->setCurrentRow(0);
    ASSERT_NE(dialog.stackedWidget->currentWidget(), dialog.edaOptions);
    dialog.OnApply();
    dialog.show();
    dialog.OnOK();
    EXPECT_EQ(boxes.texts, (QStringList{words, words}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.workingDefinition.EDA_AnalysisSampleRate, before);
    EXPECT_EQ(contents(path), held);
    // The page with the words is shown.
    EXPECT_EQ(dialog.stackedWidget->currentWidget(), dialog.edaOptions);
  }
  // A rate that works, confirmed by OK.
  boxes.texts.clear();
  spin->setFocus();
  spin->selectAll();
  QTest::keyClicks(spin, QStringLiteral("250"));
  dialog.OnOK();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(dialog.workingDefinition.EDA_AnalysisSampleRate, 250);
  dialog.close();
}

} // namespace
