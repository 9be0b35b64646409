#pragma once
// How a text file stands on disk: its byte-order mark, its encoding and its line end. The text
// editor reads a file through it and writes the text back the same way, so that a line the user
// did not touch keeps its bytes (a file made on Windows keeps its CR LF, a Latin-1 file its
// umlauts, a UTF-8 file its mark).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringConverter>
#include <QtCore/QStringList>

#include <optional>

namespace QVornaDockWidgets {

class TextFileForm {
public:
  // The form of `bytes`: a byte-order mark names the encoding; without one, UTF-8 when the bytes
  // are valid UTF-8, else Latin-1 (each byte one character, so nothing is lost). The line end is
  // the first one found (CR LF, LF or CR), LF in a file of one line.
  static TextFileForm of(const QByteArray& bytes);

  // The text of `bytes` (without the mark), its line ends as they stand.
  QString decode(const QByteArray& bytes) const;
  // The file's bytes for the lines: the mark, then the lines joined by the file's line end in
  // its encoding. Nothing when the encoding cannot hold a character of them.
  std::optional<QByteArray> encode(const QStringList& lines) const;
  // The encoding's name, for a refusal.
  QString encodingName() const;

private:
  QStringConverter::Encoding encoding = QStringConverter::Utf8;
  QByteArray mark;
  QByteArray lineEnd = "\n";
};

} // namespace QVornaDockWidgets
