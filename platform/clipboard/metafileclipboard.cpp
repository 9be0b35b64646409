// The clipboard layer for metafiles.
#include "metafileclipboard.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace vornaClipboard {

namespace {

// Loads the whole metafile into memory, offers the same bytes under each EMF type with an optional
// PNG, then reads the clipboard back to confirm. Failures leave through fail, which fills the
// caller's message if there is one and yields false. Those before setMimeData leave the
// clipboard's contents untouched.
bool fail(QString* error, const QString& text) {
  if (error)
    *error = text;
  return false;
}

} // namespace

bool copyMetafileToClipboard(const QString& emfPath, const QImage& preview, QString* error) {
  QFile file(emfPath);
  if (!file.open(QIODevice::ReadOnly))
    return fail(error, QStringLiteral("cannot read %1: %2").arg(emfPath, file.errorString()));
  const QByteArray emf = file.readAll();
  if (emf.isEmpty())
    return fail(error, QStringLiteral("%1 is empty").arg(emfPath));
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return fail(error, QStringLiteral("no clipboard"));
  auto* mime = new QMimeData;
  for (const char* type : kEmfMimeTypes)
    mime->setData(QLatin1String(type), emf);
  if (!preview.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A preview that cannot be encoded is left out without failing the copy.
    if (preview.save(&buffer, "PNG"))
      mime->setData(QStringLiteral("image/png"), png);
  }
  clipboard->setMimeData(mime); // the clipboard owns it
  // Another program may own the clipboard at once: success means our metafile is there now.
  const QMimeData* held = clipboard->mimeData();
  // Each type must return identical bytes, so one missing or altered entry fails the copy.
  for (const char* type : kEmfMimeTypes)
    if (!held || held->data(QLatin1String(type)) != emf)
      return fail(error, QStringLiteral("the clipboard did not take the metafile"));
  return true;
}

} // namespace vornaClipboard
