// Pictures of the viewer's scene: transparent offscreen pictures for the picture series and
// snapshots of the view as shown, written to image files.
#include "shell/snapshotquality.h"
#include "viewer3d/qvornaglviewer.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornamapper.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "viewer3d/pictureseries.h"
#include "viewer3d/snapshotformats.h"

#include <QtCore/QFileInfo>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <QtOpenGL/QOpenGLShaderProgram>
#include <QtOpenGL/QOpenGLTexture>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <algorithm>

namespace QVornaDockWidgets {

namespace {

// The linked flag and the program's own link state must both hold, and a null program gives false
// before it is dereferenced. drawSnapshotScene() and renderTransparentSnapshot() use this one
// test, so they agree on when there is something to draw with.
bool programReady(const QOpenGLShaderProgram* program, bool linkedFlag) {
  return program && linkedFlag && program->isLinked();
}

} // namespace

QVornaGLViewer::SnapshotFramebuffer::~SnapshotFramebuffer() {
  if (!fbo)
    return;
  // The widget's context still exists while its members go: free the names in it.
  if (owner && context && owner->context() == context) {
    owner->makeCurrent();
    delete fbo;
    owner->doneCurrent();
  } else {
    // The widget now has another context or none, so nothing is made current before the
    // framebuffer object goes.
    delete fbo;
  }
}

// Draws into whatever framebuffer is bound: binding, viewport and clearing are the caller's work,
// and a program that is not ready leaves the target as it was.
void QVornaGLViewer::drawSnapshotScene(const QMatrix4x4& projection, const QMatrix4x4& view,
                                       bool useColors) {
  if (!programReady(m_litProgram, m_litReady))
    return;
  initializeOpenGLFunctions();
  QOpenGLShaderProgram& p = *m_litProgram;
  if (!p.bind())
    return;
  if (m_colormapTexture) {
    glActiveTexture(GL_TEXTURE0);
    m_colormapTexture->bind(0);
  }
  p.setUniformValue(litUniform("uColormap"), 0);
  p.setUniformValue(litUniform("uDebugMode"), 0);
  p.setUniformValue(litUniform("uProj"), projection);
  p.setUniformValue(litUniform("uView"), view);
  p.setUniformValue(litUniform("uLightDir"), QVector3D(0, 0, 1));
  p.setUniformValue(litUniform("uLightAmbient"), QVector3D(1, 1, 1) * m_ambientLight);
  p.setUniformValue(litUniform("uLightDiffuse"), QVector3D(1, 1, 1) * m_diffuseLight);
  // A head being flattened gets no highlights: any planar projection above zero, say 0.3, turns
  // the specular part to zero, while ambient and diffuse light stay.
  p.setUniformValue(litUniform("uLightSpecular"),
                    QVector3D(1, 1, 1) * (m_planarProjection > 0.0f ? 0.0f : m_specularLight));
  const bool wire = m_renderType == 3 || m_renderType == 4;
  glPolygonMode(GL_FRONT_AND_BACK, wire ? GL_LINE : GL_FILL);
  // A location of -1 means that the linked program has no such uniform.
  const int useColorLocation = litUniform("uUseVertexColor");
  if (useColorLocation >= 0)
    p.setUniformValue(useColorLocation, useColors ? 1 : 0);
  if (useColors)
    updateHeadColor();
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  // The drawing calls below take no matrices, so the picture's camera is lent to them through the
  // members. Both must be put back before the return, or the next frame on screen would be drawn
  // with the picture's camera.
  const QMatrix4x4 savedView = m_view, savedProjection = m_projection;
  m_view = view;
  m_projection = projection;
  renderHead();
  drawSensors();
  drawMEGSensors();
  glDisable(GL_CULL_FACE);
  // The lines as on screen: through the frame's own contour drawing, never the lit program
  // (the line buffer has no normals to light).
  if (m_renderType == 0) {
    m_model.setToIdentity();
    // The lines are still tested against the head's depth but write none themselves. Depth writing
    // must come back on afterwards, because glClear() leaves the depth buffer alone while the mask
    // is off.
    glDepthMask(GL_FALSE);
    drawContourLines();
    glDepthMask(GL_TRUE);
  }
  m_view = savedView;
  m_projection = savedProjection;
  // The polygon mode is context state: left at GL_LINE by render types 3 and 4, it would turn
  // later filled drawing into wires.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (m_colormapTexture)
    m_colormapTexture->release(0);
  if (QOpenGLContext::currentContext() == context())
    m_litProgram->release();
}

// Gives the projection for a picture of the given size and, if asked, the matching view. The
// frame-filling matrix is multiplied on the left, so it acts after the camera's projection. The
// points are measured through projection and view together, but the view is left out of the result
// because the shader gets it as a matrix of its own.
QMatrix4x4 QVornaGLViewer::pictureProjection(const QSize& size, float captionReserve,
                                             QMatrix4x4* view) const {
  CameraInput in = cameraInput();
  // An empty size counts as one pixel, so that the camera's shape is never worked out from a zero
  // side.
  in.width = std::max(size.width(), 1);
  in.height = std::max(size.height(), 1);
  in.reserveBottom = 0; // a picture carries no words of the frame's
  const CameraMatrices camera = cameraModel(in);
  if (view)
    *view = camera.view;
  std::vector<QVector3D> points;
  points.reserve(m_meshVertices.size());
  for (const QVorna3dHelpers::Float3& v : m_meshVertices)
    points.emplace_back(v[0], v[1], v[2]);
  return QVorna3dHelpers::fillFrameMatrix(points, camera.projection * camera.view, 0.92f,
                                          captionReserve) *
         camera.projection;
}

// Returns a null image when the program is not ready, the context cannot render or the framebuffer
// cannot be made. Otherwise the picture has transparent ground wherever nothing was drawn. The
// widget's context is left current.
QImage QVornaGLViewer::renderTransparentSnapshot(const QSize& size, bool fillWithHead,
                                                 float captionReserve) {
  if (!programReady(m_litProgram, m_litReady)) {
    qCWarning(logCategory) << "[renderTransparentSnapshot] shader not ready";
    return {};
  }
  makeCurrent();
  if (!isRenderable()) {
    QOpenGLContext* own = context();
    qCWarning(logCategory) << "[renderTransparentSnapshot] isRenderable() failed:"
                           << "m_glReady=" << m_glReady << "m_shuttingDown=" << m_shuttingDown
                           << "ctx=" << (own != nullptr)
                           << "ctx->isValid()=" << (own && own->isValid())
                           << "currentContext==ctx=" << (QOpenGLContext::currentContext() == own);
    return {};
  }
  SnapshotFramebuffer& snap = m_snapFbo;
  // A series of tiles of one size shares one framebuffer. Another size needs a new one, and so
  // does another context serial, since a framebuffer's name means nothing in a context it was not
  // made in.
  if (!snap.fbo || snap.fbo->size() != size || snap.serial != ctxSerial) {
    QOpenGLFramebufferObjectFormat format;
    // Qt gives a framebuffer object no depth buffer unless asked, and without one the far side of
    // the scene would show through the near side.
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setInternalTextureFormat(GL_RGBA8);
    format.setSamples(0);
    auto* fbo = new QOpenGLFramebufferObject(size, format);
    delete snap.fbo;
    snap.fbo = fbo;
    snap.serial = ctxSerial;
    snap.context = context();
    ++snap.creations;
    // An invalid framebuffer is forgotten at once, so the next call tries to make one again
    // instead of drawing into this one.
    if (!fbo->isValid()) {
      delete fbo;
      snap.fbo = nullptr;
      return {};
    }
  }
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The old value is kept rather than assumed false, so a call made while offscreen drawing is
  // already on does not switch it off.
  const bool wasOffscreen = m_offscreenRendering;
  m_offscreenRendering = true;
  GLint before = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
  qCDebug(logCategory) << "[renderTransparentSnapshot] FBO handles:"
                       << "widgetDefault=" << defaultFramebufferObject()
                       << "snapFbo=" << snap.fbo->handle() << "currentBeforeBind=" << before;
  snap.fbo->bind();
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  qCDebug(logCategory) << "[renderTransparentSnapshot] after bind: currentFBO=" << bound
                       << "(expected=" << snap.fbo->handle() << ")";
  if (GLuint(bound) != snap.fbo->handle())
    qCWarning(logCategory)
        << "[renderTransparentSnapshot] FBO BIND FAILED! Drawing will go to wrong target!";
  glViewport(0, 0, size.width(), size.height());
  // The scissor box limits glClear() too: left on, parts of the last tile could stay in a reused
  // framebuffer.
  glDisable(GL_SCISSOR_TEST);
  // Alpha zero is what makes the ground of the picture transparent.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  const bool useColors =
      mainWindow && mainWindow->isActionChecked(QStringLiteral("ActivateMapper"));
  // A tile of a series shows the head filling it, whatever the zoom on screen, through a camera
  // of the tile's own shape (the frame's would stretch the head to the viewer's).
  QMatrix4x4 view = m_view;
  // With fillWithHead the call also overwrites view, so projection and view come from the same
  // camera; otherwise both are the screen's. The view must therefore be handed on only after this
  // statement.
  const QMatrix4x4 projection =
      fillWithHead ? pictureProjection(size, captionReserve, &view) : m_projection;
  drawSnapshotScene(projection, view, useColors);
  glFinish();
  // The argument asks for a flipped image: OpenGL counts rows from the bottom, QImage from the
  // top.
  const QImage image = snap.fbo->toImage(true);
  // The scan serves the log and leaves the image unchanged. It stops after the row with the first
  // visible pixel, so an entirely transparent picture is the one that costs a full pass.
  if (!image.isNull() && image.format() == QImage::Format_ARGB32_Premultiplied) {
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(row[x]) != 0) {
          if (!found)
            qCDebug(logCategory) << "[renderTransparentSnapshot] first non-zero alpha pixel at" << x
                                 << "," << y << "ARGB:" << qAlpha(row[x]) << qRed(row[x])
                                 << qGreen(row[x]) << qBlue(row[x]);
          found = true;
        }
    }
    qCDebug(logCategory).noquote()
        << "[renderTransparentSnapshot] image:"
        << "size=" << image.size() << "format=" << image.format() << "isNull=" << image.isNull()
        << "nonZeroAlphaPixels=" << (found ? "YES" : "NO (all transparent!)");
  }
  snap.fbo->release();
  m_offscreenRendering = wasOffscreen;
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return image;
}

// Runs in a fixed order: refuse without a map, grab the picture, refuse a blank one, find path and
// format, write, then bring the displayed interval back. The picture is taken before the file
// dialog opens, so what happens to the window during the dialog does not change it.
void QVornaGLViewer::saveSnapshot() {
  operations << QStringLiteral("saveSnapshot");
  // A viewer that never had a context has no picture to save.
  if (!m_glReady)
    return;
  // Without a map the picture would be the grey head under the words of how to get one: said,
  // not written, as the 3D view's snapshot does.
  if (const QString note = noMapNote(); !note.isEmpty()) {
    QVornaUi::showMessage(
        nullptr, QMessageBox::Information, tr("3D snapshot"),
        tr("The 3D snapshot was not saved: the mapper shows no map.\n\n%1").arg(note));
    if (mapper)
      mapper->hideBusy();
    return;
  }
  m_offscreenRendering = true;
  m_headColorsDirty = true;
  // Without a navigator the first data set is meant.
  m_exportDataSet = links.navigator ? links.navigator->currentDataSetIndex : 0;
  update();
  if (context()) {
    makeCurrent();
    if (isRenderable())
      glFinish();
  }
  m_offscreenRendering = false;
  // grabFramebuffer() renders the widget and reads it back, so this picture has the widget's size
  // and camera, unlike the tiles of renderTransparentSnapshot().
  const QImage image = grabFramebuffer();
  // A picture of one colour is no picture of the scene: said, not written.
  if (QVornaShell::snapshotOfOneColour(image)) {
    QVornaUi::showMessage(nullptr, QMessageBox::Warning, tr("3D snapshot"),
                          tr("The 3D snapshot was not saved: the mapper's picture came out blank "
                             "(one colour). Show the mapper (View > Windows > Mapper) and take "
                             "the snapshot again."));
    if (mapper)
      mapper->hideBusy();
    return;
  }

  const QVornaDialogs::QVornaConfigureStudyDialog* dialog =
      mainWindow ? mainWindow->configureStudyDialog.data() : nullptr;
  // These values hold when there is no study dialog: the name is then asked for, as automatic
  // stays false, and BMP is the format offered first.
  QString folder, baseName = QStringLiteral("snapshot"), comboText = QStringLiteral("BMP");
  int start = 1, quality = -1;
  bool automatic = false;
  if (dialog && dialog->snapshot3dFormatCombo) {
    folder = dialog->snapShotFolderEdit->text();
    baseName = dialog->snapShotFileNameEdit->text();
    start = dialog->snapshotAutomaticNamingStartIndex->value();
    automatic = dialog->automaticSnapShotNamingCheck->isChecked();
    quality = dialog->snapshot3dQualitySpin->value();
    comboText = dialog->snapshot3dFormatCombo->currentText();
  }
  QVorna3dHelpers::SnapshotFormat format = QVorna3dHelpers::snapshotFormat(comboText);
  QString path;
  if (automatic) {
    // The callback tells the naming which candidates are already on disk.
    path = QVorna3dHelpers::automaticSnapshotPath(
        folder, baseName, start, format.extension,
        [](const QString& candidate) { return QFileInfo::exists(candidate); });
  } else {
    QString selected = format.filter;
    path = QVornaUi::chooseSaveFile(this, tr("Name screenshot image:"), defPathSetting(1, {}),
                                    QVorna3dHelpers::snapshotFilterList(), &selected);
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty())
      return;
    // A typed suffix of a known format names the format: "snap.png" under the BMP filter is a
    // PNG file of that name, never "snap.png.bmp"; one of a format not offered ("view3d.svg")
    // is refused rather than written as something else under a doubled name.
    const QString suffix = QFileInfo(path).suffix();
    if (const auto typed = QVorna3dHelpers::snapshotFormatOfName(path)) {
      format = *typed;
    } else if (!suffix.isEmpty()) {
      QVornaUi::refuseSnapshotExtension(
          tr("3D snapshot"), tr("the 3D snapshot"), path,
          QVorna3dHelpers::snapshotExtensionList().split(QStringLiteral(", ")));
      return;
    } else {
      // The "all files" entry names no format: the study's format holds.
      const QVorna3dHelpers::SnapshotFormat chosen = QVorna3dHelpers::snapshotFormat(selected);
      if (!chosen.fallback)
        format = chosen;
      // Reached only by names without a suffix: "view" typed under a PNG filter gets the extension
      // of PNG.
      path = QVorna3dHelpers::snapshotPathWithExtension(path, format.extension);
    }
  }
  // Tested after both ways of naming, so a format typed or chosen in the dialog has already
  // replaced the study's and no warning about the study's is given.
  if (format.fallback)
    qCWarning(logCategory) << "snapshot:" << comboText << "has no image writer; saved as JPEG";
  QString folderPart, rest = path;
  splitFilePath(folderPart, rest);
  defPathSetting(2, folderPart);
  // The bytes need a name of their own: save() gets a bare pointer into them, which a temporary
  // would leave dangling.
  const QByteArray writer = format.format.toLatin1();
  if (!image.save(path, writer.constData(), QVornaShell::snapshotWriterQuality(writer, quality)))
    QVornaUi::showMessage(nullptr, QMessageBox::Warning, tr("3D snapshot"),
                          tr("Warning: error during screenshot!"), QMessageBox::Ok);
  else
    lastSnapshotPath = path;
  if (logCategory().isDebugEnabled()) {
    qCDebug(logCategory) << "===========================)=====================";
    qCDebug(logCategory) << "snapshot settings:";
    for (int i = 0; i < 2; ++i) {
      qCDebug(logCategory) << "width=" << width();
      qCDebug(logCategory) << "height=" << height();
    }
    qCDebug(logCategory) << "Ratio=" << double(width()) / double(height());
  }
  makeCurrentKeepFramebuffer();
  // The sample case comes second on purpose: when samples are shown, 1 replaces the manager's
  // interval.
  if (links.intervalManager)
    m_displayedInterval = links.intervalManager->CurrentViewInterval;
  if (showsSamples())
    m_displayedInterval = 1;
  m_headColorsDirty = true;
  if (!m_offscreenRendering)
    update();
  if (mapper)
    mapper->hideBusy();
}

} // namespace QVornaDockWidgets
