#pragma once
// The item delegate of the properties tree for the properties of the plotted axes (delegate code
// 1): signal, style, scaling, signal processing, marker, axis geometry and axis features. The
// baseline and cut-off editors are bounded by the active signal's duration and sampling rate.

#include "widgets/qvornapropertydelegate.h"

namespace QVornaMainWindow {
class QVornaDoc;
class QVornaMain;
} // namespace QVornaMainWindow

namespace QVornaWidgets {

class QVornaAxesPropertiesDelegate : public QVornaPropertyDelegate {
  Q_OBJECT

public:
  QVornaAxesPropertiesDelegate(QObject* parent, QStandardItemModel* itemModel);

  int delegateCode() const override { return 1; }
  PropertyEditor editorFor(int group, int item) const override;

  // Not owned; the main window sets both right after construction.
  QPointer<QVornaMainWindow::QVornaDoc> doc;
  QPointer<QVornaMainWindow::QVornaMain> mainWindow;

protected:
  void fitRange(int group, int item, PropertyEditor& editor) const override;
};

} // namespace QVornaWidgets
