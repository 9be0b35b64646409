// Keyboard and mouse in the 3D viewer: Shift and Alt tracking, turning the camera with the left
// button (angles or arcball), Shift + left click picking an EEG sensor into the channel grouper,
// and the right-button context menu.
#include "viewer3d/qvornaglviewer.h"

#include "docks/qvornachannelgrouper.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/sensormarkers.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QDoubleSpinBox>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaDockWidgets {

// Shift and Alt only set flags here, and mousePressEvent reads the Shift flag to choose between
// picking and dragging. Both cases end without calling the base class, so the event stays
// accepted; keys not listed go to QWidget.
void QVornaGLViewer::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Shift:
    m_shiftDown = true;
    break;
  case Qt::Key_Alt:
    m_altDown = true;
    break;
  // Consumed here so that they do not scroll or zoom whatever holds the viewer.
  case Qt::Key_Plus:
  case Qt::Key_Minus:
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
    event->accept();
    return;
  default:
    QWidget::keyPressEvent(event);
    return;
  }
}

void QVornaGLViewer::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift)
    m_shiftDown = false;
  else if (event->key() == Qt::Key_Alt)
    m_altDown = false;
  else
    QWidget::keyReleaseEvent(event);
}

// Casts a ray through the pixel and tests it against one oriented box per sensor marker. Returns
// the loop index of the nearest marker hit, or -1 when none qualifies.
int QVornaGLViewer::pickSensor(const QPointF& pixel) {
  QMatrix4x4 view, projection;
  computeViewMatrices(view, projection);
  QVector3D origin, direction;
  QVorna3dHelpers::pickRay(projection, view, pixel.x(), pixel.y(), width(), height(), origin,
                           direction);
  const bool planar = m_planarProjection > 0.0f;
  const bool showGroups =
      mainWindow && mainWindow->isActionChecked(QStringLiteral("3dChannelGroups"));
  const bool hideRest =
      mainWindow && mainWindow->isActionChecked(QStringLiteral("3dChannelGroupsHideRemaining"));
  // Markers behind the front of the head are never picked.
  const float headFront = QVector3D::dotProduct(m_cameraCenter - origin, direction) - 0.06f;
  // Half extents: the box spans -boxMax to boxMax in the marker's own space, and the model matrix
  // below places, turns and scales it.
  const QVector3D boxMax(QVorna3dHelpers::markerPickHalfWidth, QVorna3dHelpers::markerPickHalfWidth,
                         QVorna3dHelpers::markerPickHalfHeight);
  float best = std::numeric_limits<float>::infinity();
  int found = -1;
  const int count = eegSensorLoopCount();
  for (int i = 0; i < count; ++i) {
    QVector3D position;
    if (!sensorMarkerPlacement(i, 1.0f + m_sensorLift, position))
      continue;
    float scale = m_sensorMarkerScale;
    // Group scaling and hiding matter only while groups are shown. Then a grouped marker's box is
    // scaled again, and an ungrouped one is skipped if the rest is hidden, so no invisible marker
    // can be picked.
    if (showGroups) {
      int group = -1;
      if (sensorGroup(i, group))
        scale *= m_groupedSensorScale;
      else if (hideRest)
        continue;
    }
    const auto& record = scalpMaps.m_sensorVertexList[size_t(i)];
    const QMatrix4x4 model = QVorna3dHelpers::sensorMarkerMatrix(
        QMatrix4x4(), position, record.azimuth, record.elevation, scale);
    float t = 0.0f;
    if (!QVorna3dHelpers::rayIntersectsOrientedBox(origin, direction, -boxMax, boxMax, model, t))
      continue;
    // A hit must lie ahead of the ray's origin and be nearer than the best so far; on a tie the
    // lower index stays. On the unprojected head it must also lie before headFront: with the
    // centre 3.0 along the ray the limit is 2.94, so a hit at 2.5 counts and one at 2.97 does not.
    if (t > 0.0f && t < best && (planar || t < headFront)) {
      best = t;
      found = i;
    }
  }
  return found;
}

void QVornaGLViewer::pickAndGroupSensor(const QPointF& pixel) {
  const int sensor = pickSensor(pixel);
  // A click that meets no marker leaves the groups unchanged.
  if (sensor >= 0 && links.channelGrouper)
    links.channelGrouper->sensorClicked(sensor, false);
}

namespace {

// The angle camera as an orientation whose forward axis points from the centre to the eye.
QQuaternion orientationOfAngles(double theta, double phi, double distance, bool lookInward) {
  constexpr double radiansPerDegree = M_PI / 180.0;
  const QVector3D eye(
      float(distance * std::sin(theta * radiansPerDegree) * std::cos(phi * radiansPerDegree)),
      float(distance * std::sin(theta * radiansPerDegree) * std::sin(phi * radiansPerDegree)),
      float(distance * std::cos(theta * radiansPerDegree)));
  // Within one degree of either pole the eye direction is almost parallel to Z, and removing its
  // share from Z would leave next to nothing to normalise, so Y serves as up there.
  const QVector3D up = theta < 1.0 || theta > 179.0 ? QVector3D(0, 1, 0) : QVector3D(0, 0, 1);
  const QVector3D f = lookInward ? (-eye).normalized() : eye.normalized();
  const QVector3D u = (up - QVector3D::dotProduct(f, up) * f).normalized();
  // The shortest turn from Y to f fixes where the forward axis points but leaves the roll about it
  // arbitrary; v is where that turn puts the Z axis, to be compared with the wanted up vector u.
  const QQuaternion q1 = QQuaternion::rotationTo(QVector3D(0, 1, 0), f);
  const QVector3D v = q1.rotatedVector(QVector3D(0, 0, 1));
  const QVector3D c = QVector3D::crossProduct(v, u);
  double twist =
      std::atan2(double(c.length()), std::clamp(double(QVector3D::dotProduct(v, u)), -1.0, 1.0));
  // atan2 of a length gives 0 to 180 degrees without a direction; the cross product pointing
  // against f means the roll goes the other way.
  if (QVector3D::dotProduct(c, f) < 0.0f)
    twist = -twist;
  // q1 acts first, then q2 rolls about f itself, so the forward axis stays put. For theta 90, phi
  // 0 and an outward f of (1,0,0), v already equals u and the twist is 0.
  const QQuaternion q2 = QQuaternion::fromAxisAndAngle(f, float(twist * 180.0 / M_PI));
  QQuaternion q = q2 * q1;
  if (std::abs(1.0f - q.lengthSquared()) > 1e-5f)
    q.normalize();
  return q;
}

} // namespace

void QVornaGLViewer::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (mainWindow && mainWindow->isActionChecked(QStringLiteral("ProjectedView"))) {
      QWidget::mousePressEvent(event);
      return;
    }
    // Picking returns before m_dragging is set, so moving the mouse after a Shift click does not
    // turn the camera.
    if (m_shiftDown) {
      makeCurrentKeepFramebuffer();
      pickAndGroupSensor(event->position());
      event->accept();
      return;
    }
    m_dragging = true;
    // The spin boxes hold the current angles, so the drag starts from them.
    if (mainWindow && mainWindow->cameraThetaSpin && mainWindow->cameraPhiSpin) {
      m_cameraTheta = mainWindow->cameraThetaSpin->value();
      m_cameraPhi = mainWindow->cameraPhiSpin->value();
    }
    // Coming from angle mode, the orientation is built from the angles so that the view does not
    // jump. In arcball mode the orientation left by the last drag is kept.
    if (m_cameraMode == 0) {
      double distance = m_cameraDistance;
      if (mainWindow && mainWindow->cameraZoomSpin)
        distance *= mainWindow->cameraZoomSpin->value();
      m_cameraOrientation =
          orientationOfAngles(m_cameraTheta, m_cameraPhi, distance, m_arcballLookInward != 0);
    }
    m_cameraMode = 1;
    const QPoint p = event->position().toPoint();
    m_arcballStart = m_arcballLast = mapToTrackball(p);
    m_arcballActive = true;
    // Must follow the conversion above: each move turns this starting orientation, not the one
    // from the previous move.
    m_arcballStartOrientation = m_cameraOrientation;
    m_lastMousePos = p;
    event->accept();
    return;
  }
  if (event->button() == Qt::RightButton) {
    openContextMenu(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
    return;
  }
  QWidget::mousePressEvent(event);
}

void QVornaGLViewer::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint p = event->position().toPoint();
  if (m_cameraMode == 0) {
    // Last minus current, as a fraction of the widget: dragging 200 pixels left in an 800 pixel
    // wide viewer gives 0.25, adding 45 degrees to phi.
    double dx = m_lastMousePos.x() - p.x();
    double dy = m_lastMousePos.y() - p.y();
    if (width() > 1)
      dx /= width();
    if (height() > 1)
      dy /= height();
    m_cameraTheta += 180.0 * dy;
    m_cameraPhi += 180.0 * dx;
    // setValue emits valueChanged; the flag is up for just these two calls, marking the change as
    // coming from the drag.
    m_syncingSpins = true;
    if (mainWindow && mainWindow->cameraThetaSpin && mainWindow->cameraPhiSpin) {
      double phi = m_cameraPhi;
      // Only the value shown is wrapped, into the range above -180 up to 180: 190 becomes -170,
      // and -180 becomes 180.
      while (phi > 180.0)
        phi -= 360.0;
      while (phi <= -180.0)
        phi += 360.0;
      mainWindow->cameraThetaSpin->setValue(m_cameraTheta);
      mainWindow->cameraPhiSpin->setValue(phi);
    }
    m_syncingSpins = false;
    m_lastMousePos = p;
  } else {
    const QVector3D c = mapToTrackball(p);
    if (m_arcballActive && (c - m_arcballStart).lengthSquared() > 1e-12f) {
      const QQuaternion& r0 = m_arcballStartOrientation;
      const QVector3D f0 = r0.rotatedVector(QVector3D(0, 1, 0)).normalized();
      const QVector3D u0 = r0.rotatedVector(QVector3D(0, 0, 1)).normalized();
      // With f0 towards the eye this is screen left, hence the minus on s.x() below: f0 (1,0,0)
      // and u0 (0,0,1) give s0 (0,-1,0), so a trackball x of 1 becomes world (0,1,0).
      const QVector3D s0 = QVector3D::crossProduct(f0, u0).normalized();
      const auto world = [&](const QVector3D& s) {
        return (-s.x() * s0 + s.y() * u0 + s.z() * f0).normalized();
      };
      const QVector3D a = world(m_arcballStart);
      const QVector3D b = world(c);
      QVector3D axis = QVector3D::crossProduct(a, b);
      // Parallel vectors give no usable axis, so the orientation stays as it is.
      if (axis.length() > 1e-8f) {
        axis.normalize();
        // The clamp keeps rounding from pushing the dot product outside acos's domain; the factor
        // turns radians into the degrees fromAxisAndAngle expects.
        const float angle = float(
            std::acos(std::clamp(double(QVector3D::dotProduct(a, b)), -1.0, 1.0)) * 57.295776);
        // The axis is in world space, so the turn multiplies from the left. Starting from r0 each
        // time keeps rounding errors from piling up over a long drag.
        QQuaternion q = QQuaternion::fromAxisAndAngle(axis, angle) * r0;
        if (std::abs(1.0f - q.lengthSquared()) > 1e-5f)
          q.normalize();
        m_cameraOrientation = q;
      }
    }
    m_arcballLast = c;
  }
  if (!m_offscreenRendering)
    update();
  event->accept();
}

void QVornaGLViewer::mouseReleaseEvent(QMouseEvent* event) {
  // The picture refresh waits for the release because it may render a whole series again;
  // mapOnShowKey includes the camera, so a turned head no longer matches the pictures on show.
  if (m_dragging && event->button() == Qt::LeftButton) {
    m_dragging = false;
    m_arcballActive = false;
    // The 3D view shows the head as the drag left the camera.
    refreshViewOfMapOnShow();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

} // namespace QVornaDockWidgets
