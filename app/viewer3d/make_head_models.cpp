// Build step: writes the six generated head models (".qmd") into the folder given as argument.
#include "viewer3d/headmodel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <models folder>\n", argv[0]);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  for (const QVorna3dHelpers::GeneratedModel model : QVorna3dHelpers::kGeneratedModels) {
    const QString path = folder.filePath(QString::fromLatin1(generatedModelFileName(model)));
    QString failed;
    if (!QVorna3dHelpers::writeHeadModel(path, QVorna3dHelpers::generateHeadModel(model),
                                         &failed)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(failed));
      return 1;
    }
    // The installation ships the models only; their C headers are for developers.
    QFile::remove(QVorna3dHelpers::headModelHeaderPath(path));
  }
  return 0;
}
