// The clipboard layer for metafiles: the file's bytes under both EMF mime types with a PNG
// beside them, and a clear failure for a file that cannot be read.
#include "clipboard/metafileclipboard.h"

#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>

namespace {

// The application object must exist before the clipboard is used. The test writes a small file,
// copies it with a picture, then reads each format back from the clipboard.
TEST(MetafileClipboard, PutsTheMetafileUnderBothTypesWithAPicture) {
  vornaTest::application();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("view.emf"));
  // The explicit length keeps the zero bytes: 4 leading bytes plus 8 letters make 12, whereas a
  // length taken from the C string would end at the first zero.
  const QByteArray bytes("\x01\x00\x00\x00metafile", 12);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  // Closing flushes the buffered bytes, so they are on disk before the copy opens the path.
  file.close();
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QString error;
  ASSERT_TRUE(vornaClipboard::copyMetafileToClipboard(path, picture, &error))
      << error.toStdString();
  const QMimeData* held = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->data(QStringLiteral("image/emf")), bytes);
  EXPECT_EQ(held->data(QStringLiteral("image/x-emf")), bytes);
  QImage png;
  ASSERT_TRUE(png.loadFromData(held->data(QStringLiteral("image/png")), "PNG"));
  EXPECT_EQ(png.size(), QSize(4, 3));
}

// The text placed first acts as a marker: it must survive both failed copies.
TEST(MetafileClipboard, AMissingOrEmptyFileFailsAndLeavesTheClipboard) {
  vornaTest::application();
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  QTemporaryDir folder;
  QString error;
  EXPECT_FALSE(vornaClipboard::copyMetafileToClipboard(folder.filePath(QStringLiteral("none.emf")),
                                                       QImage(), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("none.emf")));
  // Opening for writing creates the file with zero length, so this failure differs from the
  // missing path above.
  QFile empty(folder.filePath(QStringLiteral("empty.emf")));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  // A null error pointer must be accepted on the failure path too.
  EXPECT_FALSE(vornaClipboard::copyMetafileToClipboard(empty.fileName(), QImage(), nullptr));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
