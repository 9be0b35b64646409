#pragma once
// A menu entry that shows a label and an editor in one row: the 3D viewer's context menu uses it
// for camera, colour-mode, sensor, cover, positioning, light and picture-array settings. Most
// editors mirror an editor of the study configuration dialog (found there by object name): they
// copy its range, step, decimals and value, and a change goes to the dialog's slot of that
// setting, which keeps both editors in step.

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <QtWidgets/QWidgetAction>

#include <functional>

namespace QVornaWidgets {

class QVornaWidgetAction : public QWidgetAction {
  Q_OBJECT
public:
  explicit QVornaWidgetAction(QObject* parent);
  // Stores the kind and its owners (the dialog may be absent) and sets the label text.
  void setKind(int kind, QObject* studyDialog, QObject* mainWindow, QObject* viewer);
  int kind() const { return m_kind; }
  // Enables or disables the row (label and editor together), also one built later.
  void setWidgetEnabled(bool enabled);
  bool widgetEnabled() const { return m_enabled; }
  // Checks or unchecks the row's check box or radio button (its toggled signal fires when the
  // state changes); other editors, and no row, are left alone.
  void setEditorChecked(bool checked);
  // The editor of the row handed out (null for caption-only rows, before any row and after the
  // menu let it go).
  QWidget* editorWidget() const { return m_editor; }
  QWidget* editor() const { return editorWidget(); } // the name the viewer and dialog use
  QWidget* row() const { return m_row; }
  // The colour of the swatch kinds' icon (the viewer's cover or sensor colour).
  std::function<QColor()> swatchColor;

  // The label of a kind, untranslated ("" outside 0..53).
  static const char* labelText(int kind);
  // Where a kind's change goes: the dialog editor it mirrors ("" for none), the receiver (0 the
  // dialog, 1 the viewer) and the receiving slot's name.
  struct KindInfo {
    const char* label;
    const char* dialogEditor;
    int receiver;
    const char* slot;
  };
  static const KindInfo* kindInfo(int kind);
  // A 16 x 16 swatch of one colour.
  static QIcon swatchIcon(const QColor& color);

protected:
  QWidget* createWidget(QWidget* parent) override;
  // Cuts the row's editor from its receiver at once (the row itself goes later) and forgets it.
  void deleteWidget(QWidget* widget) override;
  // The toolkit enables the rows on every change of the action (text, icon, ...): a row
  // disabled through setWidgetEnabled stays disabled.
  bool event(QEvent* change) override;

private:
  // The kind's editor in row, or null for a caption-only row; its change connection goes to
  // connection.
  QWidget* makeEditor(QWidget* row, QMetaObject::Connection* connection);

  int m_kind = -1;
  QPointer<QObject> m_dialog;
  QPointer<QObject> m_mainWindow;
  QPointer<QObject> m_viewer;
  QPointer<QWidget> m_row;
  QPointer<QWidget> m_editor;
  bool m_enabled = true;
  // The editor's connection to its receiver, per row handed out.
  QHash<QWidget*, QMetaObject::Connection> m_connections;
};

} // namespace QVornaWidgets
