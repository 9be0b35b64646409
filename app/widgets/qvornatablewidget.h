#pragma once
// A table widget that copies a rectangular selection to the clipboard as tab-separated text,
// pastes clipboard text into its cells, and fits its columns to the viewport on every resize.
// The copy, paste and fitting steps are free functions, so that the batch manager's table does
// the same.

#include <QtWidgets/QTableWidget>

#include <functional>

namespace QVornaWidgets {

// The range Copy and Paste work on: the one selected range, else the current cell; none (false)
// when nothing is selected and there is no current cell. With more than one selected range it
// shows the critical box with `refusal` and gives false; the box takes the title of the dock or
// window the table stands in, else `title` (the action refused).
bool clipboardRange(QTableWidget& table, const QString& title, const QString& refusal,
                    QTableWidgetSelectionRange* out);

// The cells of `range` as text: TAB between neighbouring cells, CR LF after every row; a cell
// without an item gives nothing. Texts are taken as they are.
QString rangeText(const QTableWidget& table, const QTableWidgetSelectionRange& range);

// The cells of one pasted line. A line that holds a TAB came from a table (a copy keeps empty
// cells as empty fields), so it splits at every TAB. Otherwise runs of white space separate the
// cells; a line that ends in white space gives one more, empty cell, and an empty line none.
QStringList pastedCells(const QString& line);

// Whether a paste may write `text` into the cell at (row, column); a cell it may not keeps
// what it held.
using PasteCheck = std::function<bool(int row, int column, const QString& text)>;

// Writes `text` line by line into the table from (row, column): rows are appended as needed (at
// `appendedRowHeight` pixels when it is positive), cells beyond the last column are dropped, and
// so is a cell `check` (when there is one) refuses.
void pasteText(QTableWidget& table, int row, int column, const QString& text,
               int appendedRowHeight = 0, const PasteCheck& check = {});

// Gives every column viewport width / n (n at most 4; wider tables keep their widths), every
// horizontal header item the size hint (width / n, 22) and every row 17 pixels.
void fitColumns(QTableWidget& table);

class QVornaTableWidget : public QTableWidget {
  Q_OBJECT
public:
  explicit QVornaTableWidget(QWidget* parent = nullptr);

  // What a paste may write into a cell (as the cell's editor would take it); any text without.
  void setPasteCheck(PasteCheck check) { pasteCheck = std::move(check); }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  PasteCheck pasteCheck;
};

} // namespace QVornaWidgets
