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
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <vector>

// The set is built without arguments, so the object name, title, tool tip and size checked below
// all come from its own constructor.
TEST(ViewContainers, ThreeDViewSetIsNamedAndHoldsItsView) {
  vornaTest::application();
  QVorna3dHelpers::QVorna3dViewSet unnamed;
  EXPECT_EQ(unnamed.objectName(), "QVorna3dViewSet");
  ASSERT_NE(unnamed.ui.QVorna3dViewer, nullptr);
  EXPECT_EQ(unnamed.ui.QVorna3dViewer->objectName(), "QVorna3dViewer");
  // getItemPosition leaves its outputs untouched when the index is -1, so a viewer missing from
  // the grid keeps row at -1 and fails the row check.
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
  // The strip is laid out once at the first size and then given 300 more pixels of height. A strip
  // without a fixed height could take a share of them, so both sizes are needed.
  container.resize(1200, 1000);
  // Layout changes can arrive as posted events, so the sizes are read only after the queue has
  // run.
  QCoreApplication::processEvents();
  EXPECT_EQ(container.monitorContainer->height(), 80);
  EXPECT_EQ(container.timeScrollBar->height(), 15);
  for (QLineEdit* monitor :
       {container.valueMonitor, container.timeMonitor, container.annotationMonitor})
    EXPECT_EQ(monitor->size(), QSize(100, 20));
  // The colour is asked for in the Disabled group by name, because a palette keeps separate
  // colours for each widget state.
  EXPECT_EQ(container.valueMonitor->palette().color(QPalette::Disabled, QPalette::Base),
            QColor(239, 237, 232));
  EXPECT_EQ(container.pDataView->frameShape(), QFrame::NoFrame);
}

// Each of the three monitors under the time scroll bar has its caption at its left, whole and
// clear of the boxes, at the size the strip has on a small screen.
TEST(ViewContainers, EachMonitorHasItsCaption) {
  vornaTest::application();
  QVornaMainWindow::QVornaGraphicsViewContainer container;
  container.resize(700, 500);
  container.show();
  QCoreApplication::processEvents();
  // Each row ties a monitor to its label's object name and text. The labels are looked up by
  // object name, so renaming one in the form breaks the lookup here.
  const struct {
    QLineEdit* monitor;
    const char* caption;
    const char* text;
  } rows[] = {{container.valueMonitor, "valueMonitorCaption", "value:"},
              {container.timeMonitor, "timeMonitorCaption", "time [s]:"},
              {container.annotationMonitor, "annotationMonitorCaption", "annotation:"}};
  std::vector<QRect> boxes;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    const auto* caption = container.findChild<QLabel*>(QLatin1String(row.caption));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), QLatin1String(row.text));
    EXPECT_EQ(caption->buddy(), row.monitor);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_FALSE(row.monitor->toolTip().isEmpty());
    // Both rectangles are mapped to the container's coordinates, because positions relative to
    // different parents could not be compared.
    const QRect at(caption->mapTo(&container, QPoint()), caption->size());
    const QRect box(row.monitor->mapTo(&container, QPoint()), row.monitor->size());
    EXPECT_GE(caption->contentsRect().width(),
              caption->fontMetrics().horizontalAdvance(caption->text()))
        << "the caption is cut";
    // QRect::right() is the last pixel inside: a caption at x 10 with width 50 ends at 59, and a
    // box at 60 passes. A box at 59 passes here too, but shares a column and fails the pairwise
    // check below.
    EXPECT_LE(at.right(), box.left()) << "left of its monitor";
    EXPECT_TRUE(at.top() < box.bottom() && box.top() < at.bottom()) << "in its row";
    EXPECT_TRUE(container.rect().contains(at));
    boxes.push_back(at);
    boxes.push_back(box);
  }
  // Six rectangles give 15 pairs, so a caption that runs into another row's box is found as well.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
}

TEST(SpreadSheet, DelegateEditsAndCommitsCells) {
  vornaTest::application();
  QVornaMainWindow::QVornaSpreadSheetView view;
  // setModel and setItemDelegate do not take ownership. The view as parent deletes both the model
  // and the delegate.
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
  // The editor is a descendant of the view only while the cell is being edited, so it is searched
  // for after edit() and must exist before it is used.
  auto* editor = view.findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "held");
  editor->setText(QStringLiteral("typed"));
  QTest::keyClick(editor, Qt::Key_Return);
  // A commit that the key press queues has run by the time the cell is read. The index stays valid
  // because no rows or columns change.
  QCoreApplication::processEvents();
  EXPECT_EQ(model->data(cell).toString(), "typed");
}
