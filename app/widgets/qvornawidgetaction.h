#pragma once
// A menu entry that shows a label and an editor in one row: the 3D viewer's context menu uses it
// for camera, colour-mode, sensor, cover, positioning, light and picture-array settings. Most
// editors mirror an editor of the study configuration dialog (found there by object name): they
// copy its range, step, decimals and value, and a change goes to the dialog's slot of that
// setting, which keeps both editors in step.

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
  // The editor of the last row built (null for the section labels or before any row).
  QWidget* editor() const { return m_editor; }
  QWidget* row() const { return m_row; }
  // The colour of the swatch kinds' icon (the viewer's cover or sensor colour).
  std::function<QColor()> swatchColor;

  // The label of a kind, untranslated ("" for kinds this menu does not use).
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

private:
  int m_kind = -1;
  QPointer<QObject> m_dialog;
  QPointer<QObject> m_mainWindow;
  QPointer<QObject> m_viewer;
  QPointer<QWidget> m_row;
  QPointer<QWidget> m_editor;
  bool m_enabled = true;
};

} // namespace QVornaWidgets
