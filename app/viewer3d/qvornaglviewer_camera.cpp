// The viewer's camera: the camera model shared by the frame and picking, the presets, the wheel
// zoom, the projected view and the trackball mapping.
#include "viewer3d/qvornaglviewer.h"

#include "mainwindow/qvornamain.h"
#include "widgets/qvornawidgetaction.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QDoubleSpinBox>

#include <algorithm>
#include <cmath>

namespace QVornaDockWidgets {

namespace {

// Codes run in pairs along x, y and z, the even one positive and the odd one negative, so 3 gives
// (0, -1, 0). A code outside 0 to 5 gives the caller's fallback axis.
QVector3D axisVector(int code, const QVector3D& fallback) {
  switch (code) {
  case 0:
    return {1, 0, 0};
  case 1:
    return {-1, 0, 0};
  case 2:
    return {0, 1, 0};
  case 3:
    return {0, -1, 0};
  case 4:
    return {0, 0, 1};
  case 5:
    return {0, 0, -1};
  default:
    return fallback;
  }
}

// Keeps a vector of length within 1e-5 of 1, gives zero for a length within 1e-5 of 0.
QVector3D normalised(const QVector3D& v) {
  const float length = v.length();
  if (std::abs(length - 1.0f) <= 1e-5f)
    return v;
  if (length <= 1e-5f)
    return {};
  return v / length;
}

constexpr double degree = M_PI / 180.0;

} // namespace

// Works from its argument alone, touching no widget or member, so paintGL and computeViewMatrices
// get equal matrices from equal settings.
CameraMatrices cameraModel(const CameraInput& in) {
  CameraMatrices out;
  const float aspect = in.height < 1 ? 1.0f : float(in.width) / float(in.height);
  const double distance = in.baseDistance * in.zoom;
  if (in.projected) {
    // Moving the eye does not change sizes in an orthographic view, so the distance sets the half
    // height instead: a distance of 100 at scale 0.08 shows 8 units above and below the middle.
    // That keeps the zoom working in the projected view.
    const float extent = float(distance * in.orthoScale);
    out.projection.ortho(-aspect * extent, aspect * extent, -extent, extent, 0.1f, 1000.0f);
  } else {
    // The dialog's maximum, 90, is a valid choice: (0, 90] is used as set.
    const double fov = in.fieldOfView > 0.0 && in.fieldOfView <= 90.0 ? in.fieldOfView : 4.8;
    out.perspectiveAngle = float(fov);
    out.projection.perspective(float(fov), aspect, 0.1f, 1000.0f);
  }
  if (in.reserveBottom > 0 && in.height > 1) {
    // The whole frame into the band above the reserved pixels: scaled about its top edge.
    const float band =
        float(std::clamp(in.height - in.reserveBottom, 1, in.height)) / float(in.height);
    QMatrix4x4 into;
    // This matrix acts after the projection. With height 800 and 200 reserved, band is 0.75: the
    // top edge stays at 0.75 + 0.25 = 1 and the bottom edge moves from -1 to -0.5, which is row
    // 600. Scaling x by the same band keeps the head's proportions.
    into.translate(0.0f, 1.0f - band, 0.0f);
    into.scale(band, band, 1.0f);
    out.projection = into * out.projection;
  }
  if (in.mode == 1) {
    const QVector3D forward =
        normalised(in.orientation.rotatedVector(axisVector(in.forwardAxis, {0, 0, 1})));
    const QVector3D upAxis = in.orientation.rotatedVector(axisVector(in.upAxis, {0, 1, 0}));
    QVector3D right = normalised(QVector3D::crossProduct(forward, upAxis));
    if (right.lengthSquared() < 1e-12f)
      right = {1, 0, 0};
    out.up = normalised(QVector3D::crossProduct(right, forward));
    out.eye = float(distance) * forward;
  } else {
    // Theta is measured from the +z axis and phi from +x towards +y: 90 and 0 put the eye on +x,
    // 90 and 90 on +y.
    const double t = in.theta * degree;
    const double p = in.phi * degree;
    out.eye = QVector3D(float(distance * std::sin(t) * std::cos(p)),
                        float(distance * std::sin(t) * std::sin(p)), float(distance * std::cos(t)));
    // Within a degree of either pole the line of sight runs almost along z, and lookAt cannot
    // build a frame from an up vector parallel to it, so y takes over.
    out.up = in.theta < 1.0 || in.theta > 179.0 ? QVector3D(0, 1, 0) : QVector3D(0, 0, 1);
  }
  out.view.lookAt(out.eye, in.center, out.up);
  return out;
}

CameraInput QVornaGLViewer::cameraInput() const {
  CameraInput in;
  in.projected = m_planarProjection > 0.0f;
  in.width = width();
  in.height = height();
  in.baseDistance = m_cameraDistance;
  in.orthoScale = m_orthoScale;
  in.fieldOfView = m_fieldOfView;
  in.theta = m_cameraTheta;
  in.phi = m_cameraPhi;
  // Without the tool bar's zoom the last value the zoom slot saw (10 at start) frames the head.
  in.zoom = m_zoom;
  if (mainWindow) {
    if (mainWindow->cameraZoomSpin)
      in.zoom = mainWindow->cameraZoomSpin->value();
    // While a drag runs the members lead; otherwise the tool bar does.
    if (!m_dragging && mainWindow->cameraThetaSpin && mainWindow->cameraPhiSpin) {
      in.theta = mainWindow->cameraThetaSpin->value();
      in.phi = mainWindow->cameraPhiSpin->value();
    }
  }
  in.mode = m_cameraMode;
  in.orientation = m_cameraOrientation;
  in.forwardAxis = m_arcballForwardAxis;
  in.upAxis = m_arcballUpAxis;
  in.center = m_cameraCenter;
  // paintGL works out m_noteReserve for its frame and has to do so before it asks for this input.
  // Offscreen frames use their full height.
  in.reserveBottom = m_offscreenRendering ? 0 : m_noteReserve;
  return in;
}

void QVornaGLViewer::computeViewMatrices(QMatrix4x4& view, QMatrix4x4& projection) const {
  const CameraMatrices camera = cameraModel(cameraInput());
  view = camera.view;
  projection = camera.projection;
}

// setValue emits valueChanged inside the call. The flag is up for just that time, so a slot can
// tell these writes from the user's.
void QVornaGLViewer::writeCameraSpins(double theta, double phi) {
  m_syncingSpins = true;
  if (mainWindow) {
    if (mainWindow->cameraThetaSpin)
      mainWindow->cameraThetaSpin->setValue(theta);
    if (mainWindow->cameraPhiSpin)
      mainWindow->cameraPhiSpin->setValue(phi);
  }
  m_syncingSpins = false;
  m_cameraTheta = theta;
  m_cameraPhi = phi;
  if (!m_offscreenRendering)
    update();
  refreshViewOfMapOnShow();
}

void QVornaGLViewer::applyPreset(const char* name, double theta, double phi) {
  operations << QLatin1String(name);
  m_cameraMode = 0;
  writeCameraSpins(theta, phi);
}

void QVornaGLViewer::setRightView() { applyPreset("setRightView", 90, 0); }
void QVornaGLViewer::setFrontView() { applyPreset("setFrontView", 90, 90); }
void QVornaGLViewer::setLeftView() { applyPreset("setLeftView", 90, 180); }
void QVornaGLViewer::setBackView() { applyPreset("setBackView", 90, -90); }
void QVornaGLViewer::setTopView() { applyPreset("setTopView", 0, 0); }
void QVornaGLViewer::setBottomView() { applyPreset("setBottomView", 180, 0); }
void QVornaGLViewer::setCameraAngles(double theta, double phi) { writeCameraSpins(theta, phi); }

void QVornaGLViewer::wheelEvent(QWheelEvent* event) {
  double steps = 0.0;
  if (!event->angleDelta().isNull())
    steps = event->angleDelta().y() / 120.0;
  else if (!event->pixelDelta().isNull())
    steps = event->pixelDelta().y() / 240.0;
  // A purely sideways turn has no vertical part and ends here, still accepted so that the event
  // does not go on to the parent widget.
  if (steps == 0.0) {
    event->accept();
    return;
  }
  // The zoom value is the camera's distance: turning the wheel away from the user brings the
  // head closer, as in the EEG view and common viewers (a tenth per notch).
  const double factor = std::exp(-steps * 0.09531017980432493);
  // One notch away from the user gives a factor of 1/1.1, so a zoom of 10 becomes about 9.09; one
  // notch back multiplies by 1.1 and returns to 10, apart from any rounding by the spin box.
  const double current =
      mainWindow && mainWindow->cameraZoomSpin ? mainWindow->cameraZoomSpin->value() : m_zoom;
  const double zoom = std::clamp(current * factor, 0.001, 1000000.0);
  m_syncingSpins = true;
  if (mainWindow && mainWindow->cameraZoomSpin && zoom != current)
    mainWindow->cameraZoomSpin->setValue(zoom);
  // The Camera menu's "Zoom  " editor shows what the wheel did, whether or not a tool bar
  // spin passed it on (the editor keeps its own range).
  if (QVornaWidgets::QVornaWidgetAction* action = m_widgetActions.value(2))
    if (auto* editor = qobject_cast<QDoubleSpinBox*>(action->editor())) {
      // Reads the value back because the tool bar's box may have rounded or limited it; m_zoom
      // below is taken the same way.
      const double shown =
          mainWindow && mainWindow->cameraZoomSpin ? mainWindow->cameraZoomSpin->value() : zoom;
      if (editor->value() != shown) {
        const QSignalBlocker blocker(editor);
        editor->setValue(shown);
      }
    }
  m_syncingSpins = false;
  m_zoom =
      float(mainWindow && mainWindow->cameraZoomSpin ? mainWindow->cameraZoomSpin->value() : zoom);
  if (!m_offscreenRendering)
    update();
  event->accept();
}

void QVornaGLViewer::updateProjection(int w, int h) {
  if (!isRenderable())
    return;
  glViewport(0, 0, w, h);
}

void QVornaGLViewer::setProjectedView(bool on) {
  operations << QStringLiteral("setProjectedView %1").arg(on ? 1 : 0);
  makeCurrentKeepFramebuffer();
  QVornaMainWindow::QVornaMain* w = mainWindow.data();
  if (on) {
    m_savedCameraValid = true;
    m_planarProjection = 1.0f;
    m_savedCameraMode = m_cameraMode;
    m_orthoScale = 0.08f;
    m_savedZoom = w && w->cameraZoomSpin ? w->cameraZoomSpin->value() : 1.0;
    if (w && w->cameraThetaSpin && w->cameraPhiSpin) {
      m_savedTheta = w->cameraThetaSpin->value();
      m_savedPhi = w->cameraPhiSpin->value();
    } else {
      m_savedTheta = m_cameraTheta;
      m_savedPhi = m_cameraPhi;
    }
    if (m_cameraMode == 1)
      m_savedOrientation = m_cameraOrientation;
    m_cameraMode = 0;
  } else {
    m_planarProjection = 0.0f;
    m_orthoScale = 1.0f;
    if (m_savedCameraValid) {
      if (m_savedCameraMode == 1) {
        m_cameraOrientation = m_savedOrientation;
        m_cameraMode = 1;
      } else {
        m_cameraMode = 0;
        m_syncingSpins = true;
        if (w && w->cameraThetaSpin && w->cameraPhiSpin) {
          w->cameraThetaSpin->setValue(m_savedTheta);
          w->cameraPhiSpin->setValue(m_savedPhi);
        }
        m_syncingSpins = false;
        m_cameraTheta = m_savedTheta;
        m_cameraPhi = m_savedPhi;
      }
      if (w && w->cameraZoomSpin)
        w->cameraZoomSpin->setValue(m_savedZoom);
    }
  }
  // Reads m_planarProjection to choose between the flat and the solid head, so it has to follow
  // the branch above. The context was made current at the start because the buffers are rebuilt
  // only in a current context.
  resetHeadVertices();
  if (w) {
    for (QAction* action : {w->actionFrontView, w->actionBackView, w->actionLeftView,
                            w->actionRightView, w->actionTopView, w->actionBottomView})
      if (action)
        action->setEnabled(!on);
    if (w->cameraThetaSpin)
      w->cameraThetaSpin->setEnabled(!on);
    if (w->cameraPhiSpin)
      w->cameraPhiSpin->setEnabled(!on);
  }
  // Theta 0 places the eye on +z with y up, looking straight down on the flat map. The saved
  // angles were taken further up, before this overwrites them.
  if (on) {
    m_cameraMode = 0;
    setCameraAngles(0, 0);
  }
  if (!m_offscreenRendering)
    update();
}

QVector3D QVornaGLViewer::mapToTrackball(const QPoint& pixel) const {
  const double w = std::max(width(), 1);
  const double h = std::max(height(), 1);
  const double r = std::max(std::min(w, h) * 0.5, 0.5);
  // Measures from the middle of the pixel grid in units of half the shorter side, with y turned to
  // point up. In a 201 by 101 widget, pixel (100, 50) gives (0, 0) and so the ball's front point
  // (0, 0, 1), while pixel (100, 0) gives y = 50 / 50.5, about 0.99.
  const double x = (pixel.x() - (w - 1) * 0.5) / r;
  const double y = ((h - 1) * 0.5 - pixel.y()) / r;
  const double d2 = x * x + y * y;
  // Points outside the ball go to its rim with z 0, so results have length 1 on both paths. d is
  // at least 1 here, so the division is sound.
  if (d2 >= 1.0) {
    const double d = std::sqrt(d2);
    return {float(x / d), float(y / d), 0.0f};
  }
  return QVector3D(float(x), float(y), float(std::sqrt(1.0 - d2))).normalized();
}

} // namespace QVornaDockWidgets
