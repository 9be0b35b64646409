// Pictures of the sensor configuration editors (64 EEG sensors in degrees; an MEG gradiometer
// set with fiducials and centre) and of the text editor showing an HTML listing, grabbed
// offscreen into the build folder's screenshots.
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornasensorconfigeditor.h"
#include "docks/qvornatexteditor.h"
#include "vornaapptest.h"

#include "data/sensorconfig.h"
#include "data/sensorpositions.h"

#include "screenshotlook.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtTest/QTest>
#include <QtWidgets/QTextEdit>

namespace {

// 64 sensors on rings of a 0.085 m sphere, named by ring and place.
vornaData::vornaSensorConfig ringSet() {
  QList<QString> names, types, inRaw, ocular;
  std::vector<double> weights;
  arma::mat spher(64, 3);
  for (int i = 0; i < 64; ++i) {
    // Four rings of 16: sensor 0 is "F1", sensor 16 is "C1" and sensor 63 is "O16".
    const int ring = i / 16;
    names << QStringLiteral("%1%2").arg(QChar(u"FCPO"[ring])).arg(i % 16 + 1);
    types << QStringLiteral("EEG");
    inRaw << QStringLiteral("Yes");
    // One sensor gets an ocular name, which the listing test looks for in the text editor.
    ocular << (i == 0 ? QStringLiteral("HEOG_L") : QStringLiteral("None"));
    weights.push_back(0.0);
    // The polar angle in quarter turns: the rings lie at 31.5, 63, 94.5 and 126 degrees. The
    // azimuth below steps by 22.5 degrees, so 16 places close the circle.
    spher(arma::uword(i), 0) = (0.35 + 0.35 * ring) * 3.141592653589793 / 2;
    spher(arma::uword(i), 1) = (i % 16) * 3.141592653589793 / 8;
    spher(arma::uword(i), 2) = 0.085;
  }
  vornaData::vornaSensorConfig config;
  config.setParameters(names, types, ocular, weights, inRaw, spher,
                       vornaMath::Sphere2CartD(spher, 64, 3, 0.085, 1),
                       vornaFileTypes::vornaSensorConfigText);
  // Only a path to show; no file is read from it. The editor displays its last part, ring64.qvcfg.
  config.setSourceFilePath(vornaIo::vornaString(QStringLiteral("/study/SensorCfg/ring64.qvcfg")));
  return config;
}

TEST(SensorConfigScreenshot, EegEditorWith64SensorsInDegrees) {
  vornaTest::application();
  QVornaDockWidgets::QVornaSensorConfigEditor editor;
  editor.resize(726, 623);
  // Set before the configuration is loaded, so that the table is filled in degrees from the start.
  // Both actions are set explicitly to keep them opposite.
  editor.actionDegrees->setChecked(true);
  editor.actionRadians->setChecked(false);
  editor.setSensorConfiguration(ringSet());
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  const QImage picture = editor.grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("sensorconfigeditor.png")));
  const vornaTest::PictureLook seen = vornaTest::pictureLook(picture);
  EXPECT_GT(seen.colours, 16) << "one flat colour";
  EXPECT_GT(seen.dark, 2000) << "no text";
  // Row 16 is the first sensor of the second ring: 0.7 quarter turns are 63 degrees. In radians
  // the cell would read about 1.1.
  EXPECT_EQ(editor.ui.econfigTable->item(16, 5)->text(), QStringLiteral("63"));
  EXPECT_EQ(editor.ui.CurrentFileEdit->text(), QStringLiteral("ring64.qvcfg"));
  EXPECT_EQ(editor.NSensorsSpin->value(), 64);
}

TEST(SensorConfigScreenshot, MegEditorWithAGradiometerSet) {
  vornaTest::application();
  QVornaDockWidgets::QVornaMEGSensorConfigEditor editor;
  editor.resize(409, 523);
  editor.OnGradioMeter();
  arma::mat sensors(12, 12);
  QStringList names;
  for (arma::uword i = 0; i < 12; ++i) {
    // Half a radian per sensor puts the twelfth at 5.5, short of a full turn, so no two sensors
    // coincide.
    const double a = double(i) * 0.5;
    const arma::rowvec coil = {0.1 * std::cos(a), 0.1 * std::sin(a), 0.05,
                               std::cos(a),       std::sin(a),       0.4};
    // Each row holds two coils of six values. The second repeats the first with its third value
    // raised by 0.05, from 0.05 to 0.1.
    sensors.row(i) = arma::join_rows(coil, coil + arma::rowvec{0, 0, 0.05, 0, 0, 0});
    // Padded to three digits: MEG001 to MEG012.
    names << QStringLiteral("MEG%1").arg(i + 1, 3, 10, QLatin1Char('0'));
  }
  editor.fillMegSensorTable(sensors, names);
  // The three points and three labels belong together by position, so both lists need the same
  // length; the last argument is the centre.
  editor.fillPointTables({{0.0, 0.095, 0.0}, {-0.075, 0.0, 0.0}, {0.075, 0.0, 0.0}},
                         {"nasion", "LPA", "RPA"}, arma::vec{0.0, 0.005, 0.042});
  // Written straight into the field, as the tables are filled here without opening a file.
  editor.ui.CurrentMEGFileEdit->setText(QStringLiteral("subject07.pmg"));
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  const QImage picture = editor.grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("megsensorconfigeditor.png")));
  const vornaTest::PictureLook seen = vornaTest::pictureLook(picture);
  EXPECT_GT(seen.colours, 16) << "one flat colour";
  EXPECT_GT(seen.dark, 1500) << "no text";
}

TEST(SensorConfigScreenshot, TextEditorWithAnHtmlListing) {
  vornaTest::application();
  // Never shown; it only turns the sensor set into the HTML that the text editor displays.
  QVornaDockWidgets::QVornaSensorConfigEditor source;
  source.setSensorConfiguration(ringSet());
  QVornaDockWidgets::QVornaTextEditor editor;
  editor.resize(640, 420);
  ASSERT_TRUE(editor.showHtml(source.sensorSetHtml()));
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  const QImage picture = editor.grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("texteditor_listing.png")));
  const vornaTest::PictureLook seen = vornaTest::pictureLook(picture);
  EXPECT_GT(seen.colours, 16) << "one flat colour";
  EXPECT_GT(seen.dark, 1500) << "no text";
  // The pixel counts prove only that something was drawn; this name from sensor 0 proves that it
  // is the listing.
  EXPECT_TRUE(editor.textEdit->toPlainText().contains(QStringLiteral("HEOG_L")));
}

} // namespace
