// The MEG sensor configuration editor: its column layouts, number formats and the checks its
// fills make before they change anything.
#include "docks/qvornamegsensorconfigeditor.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtWidgets/QHeaderView>

namespace {

using QVornaDockWidgets::QVornaMEGSensorConfigEditor;

QString cell(const QTableWidget* table, int r, int c) {
  const QTableWidgetItem* item = table->item(r, c);
  return item ? item->text() : QStringLiteral("<none>");
}

// Reads the header texts from left to right; every column needs a header item, since the pointer
// is used unchecked.
QStringList headers(const QTableWidget* table) {
  QStringList texts;
  for (int c = 0; c < table->columnCount(); ++c)
    texts << table->horizontalHeaderItem(c)->text();
  return texts;
}

TEST(MegSensorConfigEditor, StartsAsAMagnetometerWithEmptyTables) {
  vornaTest::application();
  QVornaMEGSensorConfigEditor editor;
  EXPECT_EQ(headers(editor.ui.megSConfigTable),
            (QStringList{"name", "x", "y", "z", "nx", "ny", "nz"}));
  EXPECT_EQ(editor.ui.megSConfigTable->rowCount(), 15);
  EXPECT_EQ(editor.ui.sfpTable->rowCount(), 15);
  EXPECT_EQ(editor.ui.centerTable->rowCount(), 1);
  EXPECT_TRUE(editor.actionMagnetoMeter->isChecked());
  // The action of the active layout is checked but disabled, so a user cannot trigger it again.
  EXPECT_FALSE(editor.actionMagnetoMeter->isEnabled());
  EXPECT_TRUE(editor.ui.magnetometerButton->isChecked());
  EXPECT_EQ(editor.ui.centerLabel->text(), QStringLiteral("  center "));
  EXPECT_EQ(editor.cotVec.n_elem, 0u);
}

TEST(MegSensorConfigEditor, LayoutDecidesHowManyValuesOfARowAreShown) {
  vornaTest::application();
  QVornaMEGSensorConfigEditor editor;
  arma::mat gradiometer(2, 12);
  // Row 0 holds 1 to 12, so a cell's text tells which value it shows. The name takes table column
  // 0, which puts matrix column j in table column j + 1: the value 12 from column 11 appears in
  // column 12.
  for (arma::uword j = 0; j < 12; ++j)
    gradiometer(0, j) = double(j + 1);
  // Row 1 probes the number format of six significant digits: 0.1234567 rounds to 0.123457, while
  // 12345678 and 0.0000001 switch to exponent form.
  gradiometer(1, 0) = 0.1234567;
  gradiometer(1, 1) = 12345678;
  gradiometer(1, 2) = 0.0000001;

  editor.fillMegSensorTable(gradiometer, {"MEG1", "MEG2"});
  QTableWidget* table = editor.ui.megSConfigTable;
  EXPECT_EQ(table->columnCount(), 7);
  EXPECT_EQ(cell(table, 0, 6), QStringLiteral("6")) << "the magnetometer layout shows six values";

  editor.OnGradioMeter();
  EXPECT_EQ(table->columnCount(), 13);
  EXPECT_EQ(headers(table).mid(7), (QStringList{"x2", "y2", "z2", "nx2", "ny2", "nz2"}));
  editor.fillMegSensorTable(gradiometer, {"MEG1", "MEG2"});
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(cell(table, 0, 0), QStringLiteral("MEG1"));
  EXPECT_EQ(cell(table, 0, 12), QStringLiteral("12"));
  EXPECT_EQ(cell(table, 1, 1), QStringLiteral("0.123457"));
  EXPECT_EQ(cell(table, 1, 2), QStringLiteral("1.23457e+07"));
  EXPECT_EQ(cell(table, 1, 3), QStringLiteral("1e-07"));
  // A tolerance of 0.0 demands exact equality: the stored matrix keeps full precision although the
  // cells show rounded text.
  EXPECT_TRUE(arma::approx_equal(editor.megSensorPosNormMat, gradiometer, "absdiff", 0.0));

  // An empty matrix is accepted and removes all rows.
  editor.fillMegSensorTable(arma::mat(), {});
  EXPECT_EQ(table->rowCount(), 0);
  editor.OnMagnetoMeter();
  EXPECT_EQ(table->columnCount(), 7);
}

TEST(MegSensorConfigEditor, PointTablesShowTheCentreRowAndRefuseBadShapesWhole) {
  vornaTest::application();
  QVornaMEGSensorConfigEditor editor;
  // No points, but still three columns, is a valid shape, and the centre row is filled regardless.
  editor.fillPointTables(arma::mat(0, 3), {}, arma::vec{0.001, -0.002, 0.04});
  EXPECT_EQ(editor.ui.sfpTable->rowCount(), 0);
  ASSERT_EQ(editor.ui.centerTable->rowCount(), 1);
  EXPECT_EQ(cell(editor.ui.centerTable, 0, 0), QStringLiteral("COT"));
  EXPECT_EQ(cell(editor.ui.centerTable, 0, 3), QStringLiteral("0.04"));

  const arma::mat points = {{0.1, 0.0, 0.0}, {0.0, 0.09, 0.01}};
  editor.fillPointTables(points, {"nasion", "left"}, arma::vec{0, 0, 0.04});
  EXPECT_EQ(cell(editor.ui.sfpTable, 1, 0), QStringLiteral("left"));
  EXPECT_EQ(cell(editor.ui.sfpTable, 1, 2), QStringLiteral("0.09"));

  // Each case spoils one argument and keeps the other valid, so the exception can only come from
  // the named fault.
  struct Bad {
    const char* what;
    arma::mat points;
    arma::vec centre;
  };
  for (const Bad& bad :
       {Bad{"two point columns", arma::mat(2, 2, arma::fill::ones), arma::vec{0, 0, 0}},
        Bad{"two centre values", points, arma::vec{0, 0}}}) {
    SCOPED_TRACE(bad.what);
    EXPECT_THROW(editor.fillPointTables(bad.points, {"a", "b"}, bad.centre), std::logic_error);
    // The earlier good fill must survive. In the second case the points are valid and only the
    // centre is short, so writing the points before checking the centre would leave "a" here
    // instead of "nasion".
    EXPECT_EQ(editor.ui.sfpTable->rowCount(), 2);
    EXPECT_EQ(cell(editor.ui.sfpTable, 0, 0), QStringLiteral("nasion"));
    EXPECT_EQ(editor.sfpNames, (QStringList{"nasion", "left"}));
    EXPECT_EQ(editor.cotVec.n_elem, 3u);
  }
}

} // namespace
