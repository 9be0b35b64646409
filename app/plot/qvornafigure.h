#pragma once
// A figure window of the plot library. For now a stand-in: a top-level window that tells its
// owner when it is closed, so the owner's list of open figures stays current.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaMainWindow {
class QVornaMain;
}

namespace QVornaPlot {

class QVornaFigure : public QWidget {
  Q_OBJECT

public:
  explicit QVornaFigure(QVornaMainWindow::QVornaMain* owner = nullptr);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QPointer<QVornaMainWindow::QVornaMain> owner;
};

} // namespace QVornaPlot
