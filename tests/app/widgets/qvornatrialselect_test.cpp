// The trial browser as a new one shows itself: the trial page with an empty list, the four
// trial parameters, the step arrows and the fonts; typed text never becomes an item.
#include "shell/dialogfont.h"
#include "vornaapptest.h"
#include "widgets/qvornatrialselect.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using QVornaWidgets::QVornaTrialSelect;

namespace {

// Whether an icon draws anything at 16 pixels (a missing resource gives a null or empty icon).
bool iconDraws(const QIcon& icon) {
  const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull())
    return false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 128)
        return true;
  return false;
}

TEST(TrialSelect, ANewBrowserShowsTheTrialPageAnEmptyListAndTheFourParameters) {
  vornaTest::application();
  QVornaTrialSelect browser;
  const Ui::QVornaTrialControl& ui = browser.ui;
  EXPECT_EQ(browser.objectName(), QStringLiteral("QVornaTrialControl"));
  EXPECT_EQ(ui.showTrialDataStack->count(), 2);
  EXPECT_EQ(ui.showTrialDataStack->currentIndex(), 0);
  EXPECT_EQ(ui.showTrialDataStack->currentWidget(), ui.page);
  EXPECT_EQ(ui.currentTrialCombo->count(), 0);
  QStringList parameters;
  for (int i = 0; i < ui.parameterCombo->count(); ++i)
    parameters << ui.parameterCombo->itemText(i);
  EXPECT_EQ(parameters, (QStringList{"MaxAbs", "Std", "Trans", "Flat"}));
  EXPECT_EQ(ui.parameterCombo->currentIndex(), 0);
  EXPECT_EQ(ui.TrialLabel->text(), QStringLiteral("Trial:"));
  EXPECT_EQ(ui.label->text(), QStringLiteral("Parameter:    "));
  EXPECT_EQ(browser.size(), QSize(77, 112));
  EXPECT_EQ(browser.minimumSize(), QSize(71, 0));
  EXPECT_EQ(browser.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
  // Both pages step with the same arrows, drawn from the bundled pictures.
  for (QToolButton* button : {ui.previousTrialButton, ui.nextTrialButton,
                              ui.previousParameterButton, ui.nextParameterButton})
    EXPECT_TRUE(iconDraws(button->icon())) << button->objectName().toStdString();
  EXPECT_EQ(ui.previousParameterButton->icon().cacheKey(),
            ui.previousTrialButton->icon().cacheKey());
  EXPECT_EQ(ui.nextParameterButton->icon().cacheKey(), ui.nextTrialButton->icon().cacheKey());
  EXPECT_NE(ui.previousTrialButton->icon().cacheKey(), ui.nextTrialButton->icon().cacheKey());
  EXPECT_EQ(ui.showTrialsButton->iconSize(), QSize(22, 22));
  EXPECT_EQ(ui.showAEMButton->iconSize(), QSize(26, 26));
  // The browser keeps its form's font; everything inside has the dialog font.
  EXPECT_TRUE(browser.font().families().contains(QStringLiteral("Lucida Grande")));
  EXPECT_EQ(browser.font().pointSize(), 9);
  for (QWidget* child : browser.findChildren<QWidget*>()) {
    EXPECT_EQ(child->font().family(), dialogFontFamily()) << child->objectName().toStdString();
    EXPECT_EQ(child->font().pointSize(), 8) << child->objectName().toStdString();
  }
}

// Typed text only picks an item that is already listed: the trials are those the data has, the
// parameters the four the artefact detection computes.
TEST(TrialSelect, TypedTextAddsNoItem) {
  vornaTest::application();
  QVornaTrialSelect browser;
  browser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  browser.ui.currentTrialCombo->addItems({"1", "2", "3"});
  const struct {
    QComboBox* combo;
    const char* typed;
    int count;
    bool listed;
  } cases[] = {{browser.ui.currentTrialCombo, "17", 3, false},
               {browser.ui.currentTrialCombo, "2", 3, true},
               {browser.ui.parameterCombo, "Peak", 4, false},
               {browser.ui.parameterCombo, "Trans", 4, true}};
  for (const auto& c : cases) {
    c.combo->lineEdit()->selectAll();
    QTest::keyClicks(c.combo, QLatin1String(c.typed));
    QTest::keyClick(c.combo, Qt::Key_Return);
    EXPECT_EQ(c.combo->count(), c.count) << c.typed;
    EXPECT_EQ(c.combo->findText(QLatin1String(c.typed)) >= 0, c.listed) << c.typed;
  }
  // A listed text picks its item.
  EXPECT_EQ(browser.ui.currentTrialCombo->currentIndex(), 1);
  EXPECT_EQ(browser.ui.parameterCombo->currentIndex(), 2);
}

} // namespace
