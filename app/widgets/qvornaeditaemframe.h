#pragma once
// The frame around one criterion's trial-by-channel status picture in the artefact editing
// dialog, captioned "trials" along the top and "channels" up the left edge. It holds no data.

#include <QtWidgets/QFrame>

namespace QVornaWidgets {

class QVornaEditAEMFrame : public QFrame {
  Q_OBJECT

public:
  explicit QVornaEditAEMFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace QVornaWidgets
