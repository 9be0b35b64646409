// The statistics view's SVG graphs: clearing numbered leftovers and showing one file.
#include "document/qvornastatsview.h"

#include "mainwindow/qvornamain.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtSvg/QSvgRenderer>
#include <QtSvgWidgets/QGraphicsSvgItem>
#include <QtWidgets/QTabWidget>

namespace QVornaMainWindow {

void QVornaStatsView::removeNumberedSvgFiles(const QString& svgFile) {
  // Only the name's own extension goes: a ".svg" inside a folder name stays part of the path.
  QString base = svgFile;
  if (base.endsWith(QLatin1String(".svg")))
    base.chop(4);
  // For "map.svg" this tries "map_1_1.svg" to "map_10_10.svg", one hundred names; numbers above 10
  // stay on disk.
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j) {
      // Both numbers are filled into the suffix alone, so a "%1" inside the path is not taken for
      // a placeholder.
      const QString name = base + QStringLiteral("_%1_%2.svg").arg(i).arg(j);
      if (QFileInfo::exists(name))
        QFile::remove(name);
    }
}

void QVornaStatsView::showSvgFile(const QString& path) {
  deleteAllItems();
  if (mainWindow && mainWindow->centralTabWidget)
    mainWindow->centralTabWidget->setCurrentIndex(2);

  QFile file(path);
  // Where the file cannot be opened for writing, the rewrite is skipped and the picture is loaded
  // as it stands.
  if (file.open(QIODevice::ReadWrite | QIODevice::Text)) {
    QTextStream stream(&file);
    QString text = stream.readAll();
    // The in-program graphs label their amplitude axis "Amplitude [MicroV]".
    text.replace(QLatin1String("[MicroV]"), QLatin1String("[&#xb5;V]"));
    text.remove(QLatin1String(R"(<rect width="100%" height="100%" style="fill:#FFFFFF"/>)"));
    // Emptied before writing, since a shorter text would otherwise leave the old file's tail
    // behind it.
    file.resize(0);
    stream.seek(0);
    stream << text;
    stream.flush();
    file.close();
  }

  svgRenderer->load(path);
  const QSize size = svgRenderer->defaultSize();
  // A 500 x 400 picture gets a 600 x 480 scene and sits at (50, 40).
  sceneSize = QSizeF(size) * 1.2;
  if (QGraphicsView::scene() != &scene)
    setScene(&scene);
  scene.setSceneRect(QRectF(QPointF(0, 0), sceneSize));
  setSceneRect(scene.sceneRect());

  auto* item = new QGraphicsSvgItem();
  // The item does not take ownership of a shared renderer, so the renderer must outlive it.
  item->setSharedRenderer(svgRenderer);
  svgItems.append(item);
  item->setFlags(QGraphicsItem::GraphicsItemFlags(7));
  scene.addItem(item);
  item->setVisible(true);
  item->setPos((sceneSize.width() - size.width()) * 0.5,
               (sceneSize.height() - size.height()) * 0.5);

  fitInView(scene.sceneRect(), Qt::KeepAspectRatio);
  centerOn(sceneSize.width() * 0.5, sceneSize.height() * 0.5);
  scene.update();
}

} // namespace QVornaMainWindow
