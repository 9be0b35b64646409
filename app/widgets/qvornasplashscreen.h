#pragma once
// The start-up splash screen: a QSplashScreen of the program's own class, so the main window's
// construction can show its progress on it.

#include <QtWidgets/QSplashScreen>

namespace QVornaWidgets {

class QVornaSplashScreen : public QSplashScreen {
  Q_OBJECT
public:
  explicit QVornaSplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags = {})
      : QSplashScreen(pixmap, flags) {}
};

} // namespace QVornaWidgets
