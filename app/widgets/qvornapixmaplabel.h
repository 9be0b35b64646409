#pragma once
// A label that shows an image file scaled to its size with the image's aspect ratio kept, and a
// hatched placeholder with a short text while there is no image. Forms place it through
// promotion and set its path as a property.

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>

namespace QVornaWidgets {

class QVornaPixmapLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString imagePath READ imagePath WRITE setImagePath NOTIFY imagePathChanged
                 DESIGNABLE true SCRIPTABLE true STORED true)
  Q_PROPERTY(QColor fallbackBackground READ fallbackBackground WRITE setFallbackBackground
                 DESIGNABLE true SCRIPTABLE true STORED true)
  Q_PROPERTY(QColor fallbackForeground READ fallbackForeground WRITE setFallbackForeground
                 DESIGNABLE true SCRIPTABLE true STORED true)
  Q_PROPERTY(QString fallbackText READ fallbackText WRITE setFallbackText
                 DESIGNABLE true SCRIPTABLE true STORED true)

public:
  explicit QVornaPixmapLabel(QWidget* parent = nullptr);

  QString imagePath() const { return path; }
  QColor fallbackBackground() const { return background; }
  QColor fallbackForeground() const { return foreground; }
  QString fallbackText() const { return placeholderText; }
  void setFallbackBackground(const QColor& colour);
  void setFallbackForeground(const QColor& colour);
  void setFallbackText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;
  bool hasHeightForWidth() const override;

public Q_SLOTS:
  // A path equal to the current one changes nothing; an empty path or one that cannot be
  // loaded shows the placeholder.
  void setImagePath(const QString& imagePath);

Q_SIGNALS:
  void imagePathChanged(const QString& path);
  void imageLoaded(const QString& path, bool ok);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void reloadImage();
  void rebuildShownPixmap();
  QPixmap placeholder() const;

  QString path;
  QPixmap image;
  QPixmap shown;
  // Width over height of the last image that loaded; kept when a load fails.
  double aspectRatio = 4.0 / 3.0;
  bool loaded = false;
  QColor background{240, 240, 240};
  QColor foreground{120, 120, 120};
  QString placeholderText;
};

} // namespace QVornaWidgets
