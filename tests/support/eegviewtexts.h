#pragma once
// For the picture tests: the main window's EEG view drawn once its layout has settled, and the
// texts of its picture and of the boxes over it as a user reads them.

#include "mainwindow/qvornamain.h"
#include "textsapart.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtTest/QTest>

namespace vornaTest {

// The view's picture once its arrangement has settled; false when the layout shows another view
// or the view has no data.
inline bool settledEegView(QVornaMainWindow::QVornaMain& window) {
  QVornaMainWindow::QVornaEEGView* view = window.eegView;
  // A layout that rebuilds the view's axes (the head layouts' docks) fills it again a moment later.
  if (!view->isVisible() || !QTest::qWaitFor([&] { return view->hasData; }, 5000))
    return false;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->resizeTimer->isActive(); }, 20000));
  view->refreshPixmap();
  QCoreApplication::processEvents();
  view->refreshPixmap();
  return true;
}

// Every text item of the view's last picture and of the boxes shown over it.
inline std::vector<TextItem> eegViewTexts(const QVornaMainWindow::QVornaEEGView& view) {
  const QRectF whole(QPointF(0, 0), QSizeF(view.size()));
  std::vector<TextItem> items;
  for (const auto& t : view.paintRecord.texts)
    if (!t.text.trimmed().isEmpty())
      items.push_back({t.text, t.bounds, whole, t.area});
  // A box drawn whole over the view is one item, and its own texts stay inside it. The legend's
  // and the names' boxes are drawn whole over the view too.
  const auto addBox = [&](const auto* box, const QString& name, const QString& prefix) {
    if (!box || !box->isVisible())
      return;
    const QRectF at(box->geometry());
    items.push_back({name, at, whole, {}, true});
    for (const auto& t : box->paintRecord.texts)
      if (!t.text.trimmed().isEmpty())
        items.push_back({prefix + t.text, t.bounds.translated(at.topLeft()), at, {}, false, name});
  };
  addBox(view.globalPowerBox.data(), QStringLiteral("the global-power box"),
         QStringLiteral("Global Power: "));
  addBox(view.legendBox.data(), QStringLiteral("the legend"), QStringLiteral("Legend: "));
  if (const auto* names = view.labelBox.data(); names && names->isVisible())
    items.push_back({QStringLiteral("the data sets' names"), QRectF(names->geometry()), whole, {}});
  if (const QWidget* trials = view.trialSelector.data(); trials && trials->isVisible())
    items.push_back(
        {QStringLiteral("the trial selector"), QRectF(trials->geometry()), whole, {}, true});
  return items;
}

// The size a recorded text's font has on the screen, logical pixels: its size in the painter's
// units times the painter's scale, read off the line the painter laid out.
// `device` (a picture, a box) gives the font's resolution.
inline double screenFontPixels(const QVornaMainWindow::QVornaEEGViewPaintRecord::Text& text,
                               const QPaintDevice& device) {
  const QFontMetricsF metrics(text.font, &device);
  const double em = text.font.pixelSize() > 0
                        ? double(text.font.pixelSize())
                        : text.font.pointSizeF() * device.logicalDpiY() / 72.0;
  return metrics.height() > 0.0 ? em * text.bounds.height() / metrics.height() : 0.0;
}

} // namespace vornaTest
