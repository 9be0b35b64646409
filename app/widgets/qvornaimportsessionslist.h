#pragma once
// The import-sessions dialog's file list: takes files dropped from the desktop and hands their
// local paths to the dialog, which checks and lists them.

#include <QtWidgets/QListWidget>

namespace QVornaWidgets {

class QVornaImportSessionsList : public QListWidget {
  Q_OBJECT
public:
  // The parent is the dialog that the dropped files go to (the form makes it so): its invokable
  // addFiles(QStringList) returning bool.
  explicit QVornaImportSessionsList(QWidget* parent = nullptr);

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  QWidget* dialog;
};

} // namespace QVornaWidgets
