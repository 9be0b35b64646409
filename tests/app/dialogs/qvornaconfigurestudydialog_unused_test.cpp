// The study configuration dialog's choices that no run uses: every entry of its table is greyed
// (or, for the marker tag, loses its check mark) with a tip that says this version does not use
// it, on pages filled from a study, whatever the marker page's mode; the sections that do not
// run say so in the section list; and Apply keeps what the study holds for each of them. That
// the table holds every such choice is checked by check_study_dialog_choices.py.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "study/qvornadeffieldtable.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;
using Withdrawal = QVornaConfigureStudyDialog::Withdrawal;

const QVornaData::QVornaDefFieldEntry* unusedEntryField(const char* key) {
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable())
    if (qstrcmp(entry.key, key) == 0)
      return &entry;
  return nullptr;
}

class StudyDialogUnusedSettings : public ::testing::Test {
protected:
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    definition.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  }
  void open() { dialog.setDefinition(folder.path(), definition); }

  QTemporaryDir folder;
  QVornaData::QVornaDef definition;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaConfigureStudyDialog dialog{nullptr};
};

TEST_F(StudyDialogUnusedSettings, EveryEntryIsWithdrawnWithATipSayingThisVersionDoesNotUseIt) {
  // A study that chose what no run uses: timing from the database, tagging off.
  definition.STARTLE_TimingfileStatus = false;
  definition.STARTLE_DataBaseTimingStatus = true;
  definition.MARKER_TagSegmentsStatus = false;
  open();
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const QVornaConfigureStudyDialog::UnusedSetting& entry :
         QVornaConfigureStudyDialog::unusedSettings()) {
      SCOPED_TRACE(entry.control);
      auto* control = dialog.findChild<QWidget*>(QLatin1String(entry.control));
      ASSERT_NE(control, nullptr);
      if (entry.key && entry.how != Withdrawal::Section) {
        EXPECT_NE(unusedEntryField(entry.key), nullptr) << entry.key;
      }
      const QString tip = QVornaConfigureStudyDialog::unusedSettingTip(entry);
      EXPECT_TRUE(tip.startsWith(QStringLiteral("Not available: this version does not ")))
          << tip.toStdString();
      EXPECT_TRUE(tip.contains(QLatin1String(entry.why))) << tip.toStdString();
      EXPECT_EQ(control->toolTip(), tip);
      switch (entry.how) {
      case Withdrawal::Control:
        EXPECT_FALSE(control->isEnabled());
        break;
      case Withdrawal::CheckMark: {
        // No check mark to set; what the group holds stays in use.
        auto* group = qobject_cast<QGroupBox*>(control);
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->isCheckable());
        for (QWidget* inside : group->findChildren<QWidget*>())
          EXPECT_TRUE(inside->isEnabledTo(group)) << inside->objectName().toStdString();
        break;
      }
      case Withdrawal::Section: {
        EXPECT_FALSE(control->isEnabled());
        const QListWidgetItem* item =
            dialog.analysisList->item(dialog.stackedWidget->indexOf(control));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->flags(), Qt::NoItemFlags);
        EXPECT_EQ(item->toolTip(), tip);
        EXPECT_EQ(tip, QStringLiteral("Not available: this version does not run the %1 analysis.")
                           .arg(item->text()));
        break;
      }
      }
    }
  };
  check("filled");
  // The marker page enables and disables its parts by mode and type.
  for (int mode : {1, 0})
    for (int type : {1, 0}) {
      dialog.MARKERAnalysisModeCombo->setCurrentIndex(mode);
      dialog.MARKERAnalysisTypeCombo->setCurrentIndex(type);
      check(mode == 1 ? "modify" : "standard");
    }
  // The page shows what the study holds, and says what runs use.
  EXPECT_TRUE(dialog.STARTLETrialDefinitionRadioDataBaseTiming->isChecked());
  EXPECT_FALSE(dialog.STARTLETrialDefinitionRadioTimingfile->isChecked());
  EXPECT_TRUE(dialog.STARTLETrialDefinitionRadioDataBaseTiming->toolTip().contains(
      QStringLiteral("timing file")));
  EXPECT_TRUE(dialog.STARTLEmarkerTagEdit->isEnabled());

  // Every section the list keeps out of reach is an entry of the table.
  for (int row = 0; row < dialog.analysisList->count(); ++row) {
    if (dialog.analysisList->item(row)->flags() != Qt::NoItemFlags)
      continue;
    const QString page = dialog.stackedWidget->widget(row)->objectName();
    bool listed = false;
    for (const QVornaConfigureStudyDialog::UnusedSetting& entry :
         QVornaConfigureStudyDialog::unusedSettings())
      listed = listed || (entry.how == Withdrawal::Section && page == QLatin1String(entry.control));
    EXPECT_TRUE(listed) << page.toStdString();
  }
}

// Something other than the defaults for every withdrawn setting the page can show.
QVariant unusedOtherValue(const QVornaData::QVornaDefFieldEntry& field, const QWidget* control) {
  const QVariant now = field.defaultValue;
  if (field.type == QMetaType::Bool)
    return !now.toBool();
  if (const auto* spin = qobject_cast<const QDoubleSpinBox*>(control))
    return field.type == QMetaType::Int ? QVariant(int(spin->maximum() / 3))
                                        : QVariant(spin->maximum() / 3);
  if (const auto* spin = qobject_cast<const QSpinBox*>(control))
    return spin->maximum() / 3;
  if (field.type == QMetaType::QStringList)
    return QStringList{QStringLiteral("Kept")};
  return QStringLiteral("Kept");
}

TEST_F(StudyDialogUnusedSettings, ApplyKeepsWhatTheStudyHoldsForEveryWithdrawnChoice) {
  std::vector<std::pair<const QVornaData::QVornaDefFieldEntry*, QVariant>> held;
  for (const QVornaConfigureStudyDialog::UnusedSetting& entry :
       QVornaConfigureStudyDialog::unusedSettings()) {
    if (!entry.key || entry.how == Withdrawal::Section)
      continue;
    const QVornaData::QVornaDefFieldEntry* field = unusedEntryField(entry.key);
    ASSERT_NE(field, nullptr) << entry.key;
    const QVariant value =
        unusedOtherValue(*field, dialog.findChild<QWidget*>(QLatin1String(entry.control)));
    field->setter(&definition, value);
    held.emplace_back(field, field->getter(&definition));
  }
  open();
  // A change the user makes elsewhere on the pages goes in with them.
  dialog.STARTLEmarkerTagEdit->setText(QStringLiteral("probe"));
  ASSERT_TRUE(dialog.applyToDefinition());
  EXPECT_EQ(dialog.workingDefinition.STARTLE_MarkerTag, QStringLiteral("probe"));
  QVornaData::QVornaDef stored;
  bool failed = true;
  stored.loadFields(&failed, definition.filePath, true);
  ASSERT_FALSE(failed);
  for (const auto& [field, value] : held) {
    SCOPED_TRACE(field->key);
    EXPECT_EQ(field->getter(&dialog.workingDefinition), value);
    EXPECT_EQ(field->getter(&stored), value);
  }
}

} // namespace
