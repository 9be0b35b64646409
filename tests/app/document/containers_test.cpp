// The small containers and the spreadsheet: the 3D view set's form, the graphics view
// container's fixed monitor strip, and the line-edit delegate's editing round trip.
#include "document/qvorna3dviewset.h"
#include "views/qvornagraphicsviewcontainer.h"
#include "views/qvornaspreadsheetview.h"
#include "views/qvornaspreadsheetviewdelegate.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

TEST(ViewContainers, ThreeDViewSetIsNamedAndHoldsItsView) {
  vornaTest::application();
  QVorna3dHelpers::QVorna3dViewSet unnamed;
  EXPECT_EQ(unnamed.objectName(), "QVorna3dViewSet");
  ASSERT_NE(unnamed.ui.QVorna3dViewer, nullptr);
  EXPECT_EQ(unnamed.ui.QVorna3dViewer->objectName(), "QVorna3dViewer");
  int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
  unnamed.ui.gridLayout->getItemPosition(unnamed.ui.gridLayout->indexOf(unnamed.ui.QVorna3dViewer),
                                         &row, &column, &rowSpan, &columnSpan);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(unnamed.windowTitle(), "Form");
  EXPECT_EQ(unnamed.toolTip(), "log");
  EXPECT_EQ(unnamed.size(), QSize(569, 541));
}

TEST(ViewContainers, MonitorStripKeepsItsHeightWhenResized) {
  vornaTest::application();
  QVornaMainWindow::QVornaGraphicsViewContainer container;
  EXPECT_EQ(container.objectName(), "QVornaGraphicsViewContainer");
  container.resize(900, 700);
  container.show();
  QCoreApplication::processEvents();
  container.resize(1200, 1000);
  QCoreApplication::processEvents();
  EXPECT_EQ(container.monitorContainer->height(), 80);
  EXPECT_EQ(container.timeScrollBar->height(), 15);
  for (QLineEdit* monitor :
       {container.valueMonitor, container.timeMonitor, container.annotationMonitor})
    EXPECT_EQ(monitor->size(), QSize(100, 20));
  EXPECT_EQ(container.valueMonitor->palette().color(QPalette::Disabled, QPalette::Base),
            QColor(239, 237, 232));
  EXPECT_EQ(container.pDataView->frameShape(), QFrame::NoFrame);
}

TEST(SpreadSheet, DelegateEditsAndCommitsCells) {
  vornaTest::application();
  QVornaMainWindow::QVornaSpreadSheetView view;
  auto* model = new QStandardItemModel(500, 200, &view);
  for (int r = 0; r < 500; ++r)
    for (int c = 0; c < 200; ++c)
      model->setItem(r, c, new QStandardItem(QString()));
  view.setModel(model);
  EXPECT_TRUE(model->index(499, 199).isValid());
  EXPECT_FALSE(model->index(500, 0).isValid());
  auto* delegate = new QVornaMainWindow::QVornaSpreadSheetViewDelegate(&view);
  view.setItemDelegate(delegate);
  view.resize(600, 400);
  view.show();
  model->setData(model->index(1, 1), QStringLiteral("held"));
  const QModelIndex cell = model->index(1, 1);
  view.setCurrentIndex(cell);
  view.edit(cell);
  QCoreApplication::processEvents();
  auto* editor = view.findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "held");
  editor->setText(QStringLiteral("typed"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(model->data(cell).toString(), "typed");
}
