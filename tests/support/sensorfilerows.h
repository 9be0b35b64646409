#pragma once
// A sensor configuration file beside the sensor editor's table: the table shows each row of the
// file in the file's order, and a save after one edit changes that one field of the file only.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace vornaTest {

inline QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sensor rows of a text sensor configuration (the header line left out), each split at its
// tabs.
inline QList<QList<QByteArray>> sensorFileRows(const QByteArray& bytes) {
  QList<QList<QByteArray>> rows;
  const QList<QByteArray> lines = bytes.split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i)
    rows << lines[i].split('\t');
  return rows;
}

// One table row per file row, in the file's order, with the type, name, InRawFile flag and
// ocular flag the file gives it (the positions are shown with six digits).
inline void expectTableShowsFileRows(const QTableWidget& table, const QString& path) {
  const QList<QList<QByteArray>> rows = sensorFileRows(fileBytes(path));
  ASSERT_FALSE(rows.isEmpty()) << path.toStdString();
  ASSERT_EQ(table.rowCount(), rows.size());
  for (int r = 0; r < table.rowCount(); ++r) {
    SCOPED_TRACE(r);
    ASSERT_EQ(rows[r].size(), 8);
    for (const int c : {0, 1, 2, 4}) {
      const QTableWidgetItem* item = table.item(r, c);
      EXPECT_EQ(item ? item->text().toStdString() : std::string("<none>"), rows[r][c].toStdString())
          << "column " << c;
    }
  }
}

// The file at `path` is `before` with field `field` of sensor row `row` (0-based, after the
// header) replaced by `text`, every other byte as it was.
inline void expectOnlyFieldChanged(const QByteArray& before, const QString& path, int row,
                                   int field, const QByteArray& text) {
  QList<QByteArray> lines = before.split('\n');
  ASSERT_LT(row + 1, lines.size());
  QList<QByteArray> fields = lines[row + 1].split('\t');
  ASSERT_LT(field, fields.size());
  fields[field] = text;
  lines[row + 1] = fields.join('\t');
  EXPECT_EQ(fileBytes(path).toStdString(), lines.join('\n').toStdString());
}

} // namespace vornaTest
