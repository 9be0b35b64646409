#pragma once
// The start-up splash screen: a QSplashScreen of the program's own class, so the main window's
// construction can show its progress on it. It stays on top of every other window, so it steps
// aside (hides, and stays hidden) as soon as a modal window opens while it shows: a question or
// an error asked during start-up would otherwise lie under it, unseen, and wait for ever.

#include <QtWidgets/QSplashScreen>

namespace QVornaWidgets {

class QVornaSplashScreen : public QSplashScreen {
  Q_OBJECT
public:
  explicit QVornaSplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags = {});

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

} // namespace QVornaWidgets
