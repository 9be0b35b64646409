/*
 * Finds out how a file's bytes hold their text and converts both ways by that finding.
 * TextFileForm::of settles mark and encoding first, because it decodes with them to look for the
 * line end; decode and encode then work from the three stored values.
 */
#include "docks/textfileform.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>

namespace QVornaDockWidgets {

namespace {

QByteArray markOf(QStringConverter::Encoding encoding) {
  switch (encoding) {
  case QStringConverter::Utf8:
    return QByteArray("\xEF\xBB\xBF", 3);
  case QStringConverter::Utf16LE:
    return QByteArray("\xFF\xFE", 2);
  case QStringConverter::Utf16BE:
    return QByteArray("\xFE\xFF", 2);
  case QStringConverter::Utf32LE:
    return QByteArray("\xFF\xFE\0\0", 4);
  case QStringConverter::Utf32BE:
    return QByteArray("\0\0\xFE\xFF", 4);
  default:
    return QByteArray();
  }
}

} // namespace

TextFileForm TextFileForm::of(const QByteArray& bytes) {
  TextFileForm form;
  // The emptiness test matters because all byte arrays start with an empty mark.
  if (const std::optional<QStringConverter::Encoding> named =
          QStringConverter::encodingForData(bytes);
      named && bytes.startsWith(markOf(*named)) && !markOf(*named).isEmpty()) {
    form.encoding = *named;
    form.mark = markOf(*named);
  } else {
    // Converting sets the error flag; the text itself is dropped. Stateless makes a sequence cut
    // off at the end an error too, such as a last byte 0xE4.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (QString(utf8(bytes)); utf8.hasError())
      form.encoding = QStringConverter::Latin1;
  }
  const QString text = form.decode(bytes);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      form.lineEnd = "\n";
      break;
    }
    if (text[i] == u'\r') {
      // In "a\r\nb" the CR at 1 has an LF at 2, so CR LF; a CR as last character stands alone.
      form.lineEnd = i + 1 < text.size() && text[i + 1] == u'\n' ? "\r\n" : "\r";
      break;
    }
  }
  return form;
}

QString TextFileForm::decode(const QByteArray& bytes) const {
  // The mark is dropped here and written again by encode.
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder(QByteArrayView(bytes).sliced(bytes.startsWith(mark) ? mark.size() : 0));
}

std::optional<QByteArray> TextFileForm::encode(const QStringList& lines) const {
  // Not stateless: a stateless Latin-1 encoder counts no character it cannot hold.
  QStringEncoder encoder(encoding);
  const QString end = QString::fromLatin1(lineEnd);
  QByteArray bytes = mark;
  // The encoder writes no mark unless asked to, so the stored one is not doubled.
  bytes += encoder(lines.join(end));
  // Latin-1 has no place for most characters: written as '?', they would be lost.
  if (encoder.hasError())
    return std::nullopt;
  return bytes;
}

QString TextFileForm::encodingName() const {
  return QString::fromLatin1(QStringConverter::nameForEncoding(encoding));
}

} // namespace QVornaDockWidgets
