// Every dialog of the program on a small desktop: opened over a main window that fills the screen,
// its frame lies inside the screen's free area and its middle on the window's middle. The test
// runs on the test screen and, as a child process each, on a 1280 x 800 and a 1366 x 768 screen.
#include "../study/memorycredentialstore.h"
#include "childrun.h"
#include "clippedtexts.h"
#include "data/dataset.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/qvornaartefactparametersdialog.h"
#include "dialogs/qvornabatchoptionsdialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornacreatestudyfolderdialog.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornadeletedatadialog.h"
#include "dialogs/qvornadontaskmeagaindialog.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "dialogs/qvornaepochsdialog.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/qvornafiltdialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "dialogs/qvornaimportsessionsdialog.h"
#include "dialogs/qvornaimportsignalsdialog.h"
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
#include "dialogs/qvornastatsdialog.h"
#include "dialogs/qvornatimingeditordialog.h"
#include "dialogs/studyfilterblocks.h"
#include "document/qvornadoc.h"
#include "everydialog.h"
#include "mainwindow/qvornamain.h"
#include "overlaps.h"
#include "screenshotlook.h"
#include "shell/qvornaaboutdialog.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornapixmaplabel.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtGui/QFontMetricsF>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using QVornaMainWindow::QVornaMain;
using vornaTest::FitDialogRow;
using vornaTest::fitDialogRows;

// The widgets of a form (the form itself and every child, on show or not: the pages of a stack
// and the docks not yet shown count too) whose size is capped below what their layouts need,
// each as "name (class): capped w x h, needs w x h".
QStringList cappedBelowTheirLayouts(QWidget& form) {
  form.ensurePolished();
  QList<QWidget*> widgets = form.findChildren<QWidget*>();
  widgets.prepend(&form);
  QStringList found;
  for (QWidget* w : widgets) {
    if (!w->layout())
      continue;
    const QSize need = w->layout()->totalMinimumSize();
    const QSize cap = w->maximumSize();
    const bool shortWide = cap.width() < QWIDGETSIZE_MAX && cap.width() < need.width();
    const bool shortHigh = cap.height() < QWIDGETSIZE_MAX && cap.height() < need.height();
    if (shortWide || shortHigh)
      found << QStringLiteral("%1 (%2): capped %3 x %4, needs %5 x %6")
                   .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                   .arg(cap.width())
                   .arg(cap.height())
                   .arg(need.width())
                   .arg(need.height());
  }
  return found;
}

class DialogsFitTheScreen : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::windowOverTheFreeArea(&free);
    ASSERT_TRUE(free.contains(window->frameGeometry()));
  }

  // The dialog, shown as the program shows it, fits the free area and sits over the window.
  void expectFitsOverWindow(QDialog& dialog, const char* what) {
    SCOPED_TRACE(what);
    dialog.show();
    QApplication::processEvents();
    const QRect frame = dialog.frameGeometry();
    const QRect over = window->frameGeometry();
    const auto text = [](const QRect& r) {
      return QString::asprintf("%d,%d %dx%d", r.x(), r.y(), r.width(), r.height()).toStdString();
    };
    EXPECT_TRUE(free.contains(frame)) << "frame " << text(frame) << " on " << text(free);
    EXPECT_LE(std::abs(frame.center().x() - over.center().x()), 1) << text(frame);
    EXPECT_LE(std::abs(frame.center().y() - over.center().y()), 1) << text(frame);
    // The tall ones as they look on this screen, to look at.
    if (frame.height() > free.height() * 3 / 4) {
      QString name =
          QStringLiteral("fit-%1x%2-%3.png")
              .arg(free.width())
              .arg(free.height())
              .arg(QString::fromLatin1(what).toLower().remove(QRegularExpression("[^a-z]")));
      EXPECT_TRUE(dialog.grab().save(vornaTest::screenshotPath(name.toLatin1().constData())));
    }
    dialog.hide();
    QApplication::processEvents();
  }

  std::unique_ptr<QVornaMain> window;
  QRect free;
};

// Every dialog the menus open, with the three the table's rows do not reach.
struct EveryForm {
  explicit EveryForm(QVornaMain& window) : progress(&window) {
    forms = {{"New study", &newStudy}, {"About", &about}, {"Progress", &progress}};
    for (const FitDialogRow& row : fitDialogRows())
      forms.emplace_back(row.what, row.open(window));
  }
  QVornaDialogs::QVornaCreateStudyFolderDialog newStudy;
  QVornaMainWindow::QVornaAboutDialog about{nullptr};
  QVornaDialogs::QVornaProgressDialog progress;
  std::vector<std::pair<std::string, QDialog*>> forms;
};

TEST_F(DialogsFitTheScreen, EveryDialogFitsAndOpensOverItsWindow) {
  const QVornaUi::Responder none = QVornaUi::setResponder({});
  for (const FitDialogRow& row : fitDialogRows()) {
    QDialog* dialog = row.open(*window);
    ASSERT_TRUE(dialog) << row.what;
    expectFitsOverWindow(*dialog, row.what);
  }
  // Those the program makes without a parent open over the main window.
  QVornaDialogs::QVornaCreateStudyFolderDialog newStudy;
  expectFitsOverWindow(newStudy, "New study");
  QVornaMainWindow::QVornaAboutDialog about(nullptr);
  expectFitsOverWindow(about, "About");
  QVornaUi::setResponder(none);
}

// The tab bars of a form in sight: each tab's text whole (else elided with its whole text in the
// tab's tip), and each tab inside the form, not cut at its edge.
QStringList cutTabs(QDialog& dialog) {
  QStringList cut;
  const QRect inDialog = dialog.rect();
  for (const QTabBar* bar : dialog.findChildren<QTabBar*>()) {
    if (!bar->isVisible())
      continue;
    for (int i = 0; i < bar->count(); ++i) {
      const QString text = QString(bar->tabText(i)).remove(QLatin1Char('&'));
      const QRect tab(bar->mapTo(&dialog, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
      // Tabs scrolled out of the bar's sight are reached by its scroll buttons.
      if (!bar->rect().intersects(bar->tabRect(i)))
        continue;
      if (!inDialog.contains(tab) && bar->tabToolTip(i) != text)
        cut << QStringLiteral("tab \"%1\" past the form's edge").arg(text);
    }
  }
  return cut;
}

// Every state a user brings a form to by its section list and its tabs: as it opens, then each
// section of the list beside a stack of pages (the study configuration's), and in each each tab
// of the tab widgets it shows.
void visitSectionsAndTabs(QDialog& dialog, const std::function<void(const QString&)>& check) {
  check(QStringLiteral("as opened"));
  const auto visitTabs = [&](const QString& where) {
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
      if (!tabs->isVisible())
        continue;
      const int was = tabs->currentIndex();
      for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabEnabled(i) || i == was)
          continue;
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        QApplication::processEvents();
        check(where + QStringLiteral(", tab ") + tabs->tabText(i).remove(QLatin1Char('&')));
      }
      tabs->setCurrentIndex(was);
    }
  };
  visitTabs(QString());
  for (QListWidget* sections : dialog.findChildren<QListWidget*>()) {
    if (!sections->isVisible() || sections->objectName() != QLatin1String("analysisList"))
      continue;
    const int was = sections->currentRow();
    for (int row = 0; row < sections->count(); ++row) {
      if (!(sections->item(row)->flags() & Qt::ItemIsEnabled))
        continue;
      sections->setCurrentRow(row);
      QApplication::processEvents();
      QApplication::processEvents();
      const QString where = QStringLiteral("section ") + sections->item(row)->text();
      check(where);
      visitTabs(where);
    }
    sections->setCurrentRow(was);
  }
}

// Every dialog as it opens on this screen, and at each of its sections and tabs: no text cut
// without a tip that holds it whole, in its fields, buttons and tabs or in the cells of its
// lists, tables and trees, and no widget drawn over one beside it.
TEST_F(DialogsFitTheScreen, EveryDialogShowsItsTextsWholeOrInATipAndNothingOverlaps) {
  const QVornaUi::Responder none = QVornaUi::setResponder({});
  EveryForm every(*window);
  for (const auto& [what, dialog] : every.forms) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(dialog);
    dialog->show();
    QApplication::processEvents();
    QApplication::processEvents();
    visitSectionsAndTabs(*dialog, [dialog = dialog](const QString& where) {
      SCOPED_TRACE(where.toStdString());
      QStringList cut = cutTabs(*dialog);
      for (const QString& entry : vornaTest::clippedTexts(dialog, true)) {
        // Beyond the page it opens at, a number box is sized for the values it shows, not for
        // the largest its range allows (as the docks' are).
        const QString name = entry.section(QLatin1Char(' '), 0, 0);
        const QWidget* widget = name.isEmpty() ? nullptr : dialog->findChild<QWidget*>(name);
        if (where != QLatin1String("as opened") && qobject_cast<const QAbstractSpinBox*>(widget))
          continue;
        cut << entry;
      }
      for (const QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
        if (view->isVisible())
          for (const QString& text : vornaTest::elidedCellTexts(view, true))
            cut << view->objectName() + QStringLiteral(" cell \"") + text + QLatin1Char('"');
      EXPECT_EQ(cut.join(QStringLiteral("; ")).toStdString(), "");
      EXPECT_EQ(vornaTest::overlappingSiblings(dialog).join(QStringLiteral("; ")).toStdString(),
                "");
    });
    const QString name =
        QStringLiteral("open-%1x%2-%3.png")
            .arg(free.width())
            .arg(free.height())
            .arg(QString::fromStdString(what).toLower().remove(QRegularExpression("[^a-z]")));
    EXPECT_TRUE(dialog->grab().save(vornaTest::screenshotPath(name.toLatin1().constData())));
    dialog->hide();
    QApplication::processEvents();
  }
  QVornaUi::setResponder(none);
}

// A form whose size is capped (fixed, or a largest size) is never smaller than what its layout
// needs: otherwise the layout squeezes its rows and cuts their texts.
TEST_F(DialogsFitTheScreen, NoCappedFormIsSmallerThanItsLayout) {
  const QVornaUi::Responder none = QVornaUi::setResponder({});
  EveryForm every(*window);
  for (const auto& [what, dialog] : every.forms) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(dialog);
    dialog->show();
    QApplication::processEvents();
    ASSERT_TRUE(dialog->layout());
    const QSize need = dialog->layout()->totalMinimumSize();
    // On a real X server the size the form asked for arrives a little later, the more so on a
    // loaded machine: the check waits for it (a form that never gets there still fails).
    (void)QTest::qWaitFor(
        [&] { return dialog->width() >= need.width() && dialog->height() >= need.height(); }, 3000);
    const QSize cap = dialog->maximumSize();
    if (cap.width() < QWIDGETSIZE_MAX) {
      EXPECT_GE(cap.width(), need.width());
    }
    if (cap.height() < QWIDGETSIZE_MAX) {
      EXPECT_GE(cap.height(), need.height());
    }
    EXPECT_GE(dialog->width(), need.width());
    EXPECT_GE(dialog->height(), need.height());
    EXPECT_EQ(cappedBelowTheirLayouts(*dialog).join(QStringLiteral("; ")).toStdString(), "");
    dialog->hide();
    QApplication::processEvents();
  }
  // The main window with its docks and tool bars, and the forms inside them.
  EXPECT_EQ(cappedBelowTheirLayouts(*window).join(QStringLiteral("; ")).toStdString(), "");
  const QList<QDockWidget*> docks = window->findChildren<QDockWidget*>();
  EXPECT_GE(docks.size(), 10);
  for (QDockWidget* dock : docks) {
    SCOPED_TRACE(dock->objectName().toStdString());
    EXPECT_EQ(cappedBelowTheirLayouts(*dock).join(QStringLiteral("; ")).toStdString(), "");
  }
  QVornaUi::setResponder(none);
}

// Tools > Value export on a small screen: Cancel and Calculate show whole inside the dialog at
// every step page the export offers; a page taller than the room scrolls beside the step list
// instead of pushing them below the dialog's edge or squeezing its controls.
TEST_F(DialogsFitTheScreen, ValueExportShowsCancelAndCalculateAtEveryStep) {
  vornaTest::TemporaryStudy study(*window); // the value export reads the definition first
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  int pages = 0;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget& modal) {
    auto& dialog = static_cast<QVornaDialogs::QVornaCalculateDialog&>(modal);
    EXPECT_TRUE(free.contains(dialog.frameGeometry()));
    for (int row = 0; row < dialog.calculatorList->count(); ++row) {
      if (!(dialog.calculatorList->item(row)->flags() & Qt::ItemIsEnabled))
        continue;
      dialog.calculatorList->setCurrentRow(row);
      QApplication::processEvents();
      QApplication::processEvents();
      const QWidget* page = dialog.calculatorStackWidget->currentWidget();
      SCOPED_TRACE(page->objectName().toStdString());
      for (const QWidget* button : {static_cast<QWidget*>(dialog.cancelValueExportButton),
                                    static_cast<QWidget*>(dialog.exportValuesButton)}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_TRUE(button->isVisible());
        // Not cut by a scrolled area around it: all of it is on the dialog.
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
        EXPECT_TRUE(
            dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size())));
      }
      EXPECT_GE(page->height(), page->minimumSizeHint().height());
      ++pages;
    }
    dialog.reject();
  });
  window->OnValueExport();
  EXPECT_EQ(answer.answered, 1);
  EXPECT_GE(pages, 8); // data in, baseline, the filters, groups, intervals, data out ...
}

// Tools > ANOVA on a small screen: Cancel and Run ANOVA show whole inside the dialog, below the
// factors, which scroll where they are taller than the room.
TEST_F(DialogsFitTheScreen, AnovaShowsCancelAndRunAnova) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  window->doc->dataSets.append(new vornaData::vornaDataSet());
  window->OnANOVA();
  QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->calculateTabWidget->setCurrentWidget(dialog->factorialDesignTab);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(free.contains(dialog->frameGeometry()));
  ASSERT_EQ(dialog->calculateTabWidget->currentWidget(), dialog->factorialDesignTab);
  for (const QWidget* button : {static_cast<QWidget*>(dialog->cancelAnovaButton),
                                static_cast<QWidget*>(dialog->runAnovaButton)}) {
    SCOPED_TRACE(button->objectName().toStdString());
    ASSERT_TRUE(button->isVisible());
    // Not cut by a scrolled area around it: all of it is on the dialog.
    EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
    EXPECT_TRUE(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint()), button->size())));
  }
  // The factors are never squeezed: what does not fit scrolls.
  EXPECT_GE(dialog->factorialControlsFrame->height(),
            dialog->factorialControlsFrame->minimumSizeHint().height());
  dialog->hide();
  QApplication::processEvents();
}

// The study configuration as a user opens it on a study: a page taller than the room scrolls, a
// shorter one does not, and none is squeezed below what its controls need.
TEST_F(DialogsFitTheScreen, ConfigureStudyScrollsOnlyThePagesTallerThanItsRoom) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::TemporaryStudy study(*window);
  window->OnConfigureStudy();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_TRUE(dialog && dialog->isVisible());
  QApplication::processEvents();
  EXPECT_TRUE(free.contains(dialog->frameGeometry()));
  auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("stackedWidgetScrollArea"));
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->widget(), dialog->stackedWidget);
  // The section names show whole, the list scrolled or not.
  EXPECT_GE(dialog->analysisList->viewport()->width(), dialog->analysisList->sizeHintForColumn(0));
  int shown = 0;
  for (int row = 0; row < dialog->analysisList->count(); ++row) {
    if (!(dialog->analysisList->item(row)->flags() & Qt::ItemIsEnabled))
      continue;
    dialog->analysisList->setCurrentRow(row);
    QApplication::processEvents();
    QApplication::processEvents();
    const QWidget* page = dialog->stackedWidget->currentWidget();
    SCOPED_TRACE(page->objectName().toStdString());
    // What its layout asks for at its width (rows of wrapped or proportional content ask more).
    const int needed =
        std::max(page->minimumSizeHint().height(),
                 page->hasHeightForWidth() ? page->heightForWidth(page->width()) : 0);
    EXPECT_GE(page->height(), needed);
    const int room = scroll->maximumViewportSize().height() -
                     (scroll->horizontalScrollBar()->isVisible()
                          ? scroll->horizontalScrollBar()->sizeHint().height()
                          : 0);
    EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), needed > room) << needed << " in " << room;
    ++shown;
  }
  EXPECT_GE(shown, 10);
  dialog->hide();
}

// Every spin box of the study configuration is as wide as the text of its widest value (its size
// hint), so no value shows cut.
TEST_F(DialogsFitTheScreen, ConfigureStudySpinBoxesShowTheirWholeValues) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::TemporaryStudy study(*window);
  window->OnConfigureStudy();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_TRUE(dialog && dialog->isVisible());
  int checked = 0;
  int edaPages = 0;
  for (int row = 0; row < dialog->analysisList->count(); ++row) {
    if (!(dialog->analysisList->item(row)->flags() & Qt::ItemIsEnabled))
      continue;
    dialog->analysisList->setCurrentRow(row);
    QApplication::processEvents();
    QApplication::processEvents();
    QWidget* page = dialog->stackedWidget->currentWidget();
    for (const QAbstractSpinBox* spin : page->findChildren<QAbstractSpinBox*>()) {
      if (!spin->isVisibleTo(page))
        continue;
      SCOPED_TRACE(spin->objectName().toStdString());
      EXPECT_GE(spin->width(), spin->sizeHint().width());
      ++checked;
    }
    // The EDA page with its calibration fields, to look at.
    if (page->findChild<QAbstractSpinBox*>(QStringLiteral("EDA_CalibrateInterceptSpin"))) {
      const QImage picture = page->grab().toImage();
      EXPECT_TRUE(picture.save(vornaTest::screenshotPath("configurestudy-eda.png")));
      EXPECT_GT(vornaTest::pictureLook(picture).colours, 8);
      ++edaPages;
    }
  }
  EXPECT_EQ(edaPages, 1);
  EXPECT_GT(checked, 20);
  dialog->hide();
}

// The filter design opens over the study configuration it belongs to, inside the screen.
TEST_F(DialogsFitTheScreen, FilterDesignOpensOverTheStudyConfiguration) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::TemporaryStudy study(*window);
  window->OnConfigureStudy();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_TRUE(dialog && dialog->isVisible());
  QApplication::processEvents();
  QDialog& design = *dialog->filterDialog;
  design.show();
  QApplication::processEvents();
  const QRect frame = design.frameGeometry();
  const QRect over = dialog->frameGeometry();
  EXPECT_TRUE(free.contains(frame));
  EXPECT_LE(std::abs(frame.center().x() - over.center().x()), 1);
  EXPECT_LE(std::abs(frame.center().y() - over.center().y()), 1);
  design.hide();
  dialog->hide();
}

// Left taller than this screen (by a larger screen, or by the form before its pages scrolled),
// the dialog comes back inside the screen.
TEST_F(DialogsFitTheScreen, ConfigureStudyLeftTallerThanTheScreenOpensInsideIt) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::TemporaryStudy study(*window);
  {
    QDialog large;
    large.setGeometry(free.x() + 20, free.y(), 941, free.height() + 260);
    QSettings memory(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
    memory.setValue(QStringLiteral("ConfigureStudyDialogGeometry"), large.saveGeometry());
    memory.sync();
  }
  window->OnConfigureStudy();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_TRUE(dialog && dialog->isVisible());
  QApplication::processEvents();
  EXPECT_TRUE(free.contains(dialog->frameGeometry()))
      << dialog->frameGeometry().height() << " on " << free.height();
  dialog->hide();
  QSettings memory(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
  memory.remove(QStringLiteral("ConfigureStudyDialogGeometry"));
}

// The sections the program has nothing to set for say so under their header.
TEST_F(DialogsFitTheScreen, ConfigureStudyHeaderOnlyPagesSayTheyHaveNoSettings) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::TemporaryStudy study(*window);
  window->OnConfigureStudy();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_TRUE(dialog);
  const struct {
    const char* entry;
    QWidget* page;
  } pages[] = {{"WAVELET", dialog->waveletOptions},
               {"VIEWRAW", dialog->viewrawOptions},
               {"VIEWEPOCH", dialog->viewepochOptions},
               {"VIEWRESULTS", dialog->viewsqlOptions},
               {"VIEWWAVELET", dialog->viewwaveletOptions},
               {"Optional channels", dialog->optionalchannelsOptions}};
  for (const auto& row : pages) {
    SCOPED_TRACE(row.entry);
    const QList<QListWidgetItem*> items =
        dialog->analysisList->findItems(QLatin1String(row.entry), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    dialog->analysisList->setCurrentItem(items.front());
    QApplication::processEvents();
    ASSERT_EQ(dialog->stackedWidget->currentWidget(), row.page);
    auto* line = row.page->findChild<QLabel*>(row.page->objectName() + "NoSettingsLabel");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), QStringLiteral("This section has no settings."));
    EXPECT_TRUE(line->isVisible());
    // Under the header's line, whole.
    const QWidget* header = nullptr;
    for (const QFrame* frame : row.page->findChildren<QFrame*>())
      if (frame->frameShape() == QFrame::HLine)
        header = frame;
    ASSERT_TRUE(header);
    EXPECT_GT(line->y(), header->geometry().bottom());
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text()));
    EXPECT_GE(line->height(), line->fontMetrics().height());
  }
  dialog->hide();
}

// Before a filter is designed its preview names the filter (method and pass band) in words that
// fit the preview, not "No image".
TEST_F(DialogsFitTheScreen, ConfigureStudyFilterPreviewsNameTheirFilterUntilDesigned) {
  vornaTest::ScopedMemoryStore credentials;
  vornaTest::TemporaryStudy study(*window);
  window->OnConfigureStudy();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_TRUE(dialog);
  for (const QVornaDialogs::StudyFilterBlock& block : QVornaDialogs::kStudyFilterBlocks) {
    const QString stem = QVornaDialogs::studyFilterControlName(block, "");
    SCOPED_TRACE(stem.toStdString());
    auto* graph = dialog->findChild<QVornaWidgets::QVornaPixmapLabel*>(stem + "ResponseGraph");
    const auto* type = dialog->findChild<QLabel*>(stem + "Type");
    const auto* pass = dialog->findChild<QLabel*>(stem + "FPass");
    ASSERT_TRUE(graph && type && pass);
    const QString method =
        type->text().section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0);
    const QString band = pass->text().section(QLatin1Char(':'), 1).trimmed();
    ASSERT_FALSE(method.isEmpty());
    EXPECT_EQ(graph->fallbackText(), method + "\n" + band + " Hz");
    // At the size the preview draws its text (a sixth of its height), each line fits.
    QFont font = graph->font();
    font.setPointSizeF(std::max(4.0, graph->maximumHeight() / 6.0));
    for (const QString& line : graph->fallbackText().split(QLatin1Char('\n')))
      EXPECT_LE(QFontMetricsF(font).horizontalAdvance(line), graph->maximumWidth() - 2)
          << line.toStdString();
  }
  dialog->hide();
}

// The same on the small desktops of the users, each as a test process of its own.
TEST(DialogsFitSmallScreens, OnA1280x800AndA1366x768Screen) {
  if (std::getenv("VORNA_TEST_SCREEN"))
    GTEST_SKIP() << "run on one screen size already";
  vornaTest::application();
  for (const char* size : {"1280x800", "1366x768"}) {
    SCOPED_TRACE(size);
    const vornaTest::ChildRun run = vornaTest::runTestsAsChild(
        QStringLiteral("DialogsFitTheScreen.*"),
        {{QStringLiteral("VORNA_TEST_SCREEN"), QString::fromLatin1(size)}});
    vornaTest::expectChildPassed(run, "[  PASSED  ]");
    EXPECT_FALSE(run.output.contains(QLatin1String("[  SKIPPED ]"))) << run.output.toStdString();
  }
}

} // namespace
