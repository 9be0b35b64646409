// Texts in the 3D scene: each distinct text, font and colour is painted once into a texture and
// drawn every frame as a quad that faces the camera.
#include "viewer3d/qvornaglviewer.h"

#include "viewer3d/sensormarkers.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QOpenGLContext>
#include <QtGui/QPainter>
#include <QtOpenGL/QOpenGLShaderProgram>
#include <QtOpenGL/QOpenGLTexture>

#include <algorithm>

namespace QVornaDockWidgets {

QVornaGLViewer::TextTextureEntry QVornaGLViewer::textTexture(const QString& text, const QFont& font,
                                                             const QColor& color) {
  if (!QOpenGLContext::currentContext())
    return {};
  const QString key = QVorna3dHelpers::textTextureKey(text, font, color);
  const auto found = m_textTextureCache.constFind(key);
  if (found != m_textTextureCache.constEnd()) {
    if (found->serial == ctxSerial && found->texture && found->texture->isCreated())
      return *found;
    // Made in an older context or gone: rebuilt below.
    if (found->texture) {
      found->texture->destroy();
      delete found->texture;
    }
    m_textTextureCache.remove(key);
  }
  QFont pixelFont = font;
  if (pixelFont.pixelSize() <= 0)
    pixelFont.setPixelSize(14);
  const QFontMetrics metrics(pixelFont);
  const int width = std::max(2, metrics.horizontalAdvance(text) + 4);
  const int height = std::max(2, metrics.height() + 2);
  QImage image(width, height, QImage::Format_RGBA8888);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(color);
    painter.setFont(pixelFont);
    painter.drawText(QPointF(2, metrics.ascent() + 1), text);
  }
  ++m_textImagesPainted;
  auto* texture = new QOpenGLTexture(QOpenGLTexture::Target2D);
  texture->setFormat(QOpenGLTexture::RGBA8_UNorm);
  texture->setMinificationFilter(QOpenGLTexture::Linear);
  texture->setMagnificationFilter(QOpenGLTexture::Linear);
  texture->setWrapMode(QOpenGLTexture::ClampToEdge);
  texture->create();
  texture->setData(image, QOpenGLTexture::GenerateMipMaps);
  // setData may reset the filters when it sets up mipmaps: linear both ways as asked.
  texture->setMinificationFilter(QOpenGLTexture::Linear);
  const TextTextureEntry entry{texture, width, height, ctxSerial};
  m_textTextureCache.insert(key, entry);
  return entry;
}

void QVornaGLViewer::releaseTextResources() {
  for (TextTextureEntry& entry : m_textTextureCache) {
    if (entry.texture) {
      entry.texture->destroy();
      delete entry.texture;
    }
  }
  m_textTextureCache.clear();
  if (m_textQuadEbo.isCreated())
    m_textQuadEbo.destroy();
  if (m_textQuadVbo.isCreated())
    m_textQuadVbo.destroy();
  if (m_textQuadVao.isCreated())
    m_textQuadVao.destroy();
  m_textQuadIndexCount = 0;
  m_textQuadSerial = 0;
}

namespace {

// The unit quad centred on its origin; the image's first row at its top edge.
constexpr float quadVertices[] = {-0.5f, -0.5f, 0.0f, 1.0f, 0.5f,  -0.5f, 1.0f, 1.0f,
                                  0.5f,  0.5f,  1.0f, 0.0f, -0.5f, 0.5f,  0.0f, 0.0f};
constexpr unsigned short quadIndices[] = {0, 1, 2, 2, 3, 0};

} // namespace

void QVornaGLViewer::drawTextLabel(const QVector3D& position, const QString& text,
                                   const QFont& font, const QColor& color, float height) {
  makeCurrentKeepFramebuffer();
  if (!ensureTextProgram() || !m_textProgram->isLinked())
    return;
  if (m_textQuadSerial != ctxSerial || !m_textQuadVao.isCreated()) {
    if (m_textQuadVao.isCreated())
      m_textQuadVao.destroy();
    if (m_textQuadVbo.isCreated())
      m_textQuadVbo.destroy();
    if (m_textQuadEbo.isCreated())
      m_textQuadEbo.destroy();
    m_textQuadIndexCount = 0;
    if (m_textQuadVao.create() && m_textQuadVbo.create() && m_textQuadEbo.create()) {
      m_textQuadVao.bind();
      m_textQuadVbo.bind();
      m_textQuadVbo.allocate(quadVertices, int(sizeof(quadVertices)));
      m_textQuadEbo.bind();
      m_textQuadEbo.allocate(quadIndices, int(sizeof(quadIndices)));
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
      m_textQuadVao.release();
      m_textQuadVbo.release();
      m_textQuadIndexCount = 6;
      m_textQuadSerial = ctxSerial;
    }
  }
  const TextTextureEntry entry = textTexture(text, font, color);
  if (!entry.texture || entry.height < 1 || !m_textQuadVao.isCreated() || m_textQuadIndexCount < 1)
    return;
  GLint previousProgram = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
  m_textProgram->bind();
  const GLboolean blending = glIsEnabled(GL_BLEND);
  const GLboolean culling = glIsEnabled(GL_CULL_FACE);
  GLboolean depthWrites = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);

  // A frame facing the camera, from the inverse view.
  const QMatrix4x4 inverse = m_view.inverted();
  const QVector3D f = (-inverse.column(2).toVector3D()).normalized();
  const QVector3D u = inverse.column(1).toVector3D().normalized();
  QVector3D r = QVector3D::crossProduct(f, u).normalized();
  if (QVector3D::dotProduct(r, inverse.column(0).toVector3D()) < 0.0f)
    r = -r;
  const QVector3D up = QVector3D::crossProduct(r, f).normalized();
  const float width = height * float(entry.width) / float(entry.height);
  QMatrix4x4 model;
  model.setColumn(0, QVector4D(r * width, 0));
  model.setColumn(1, QVector4D(up * height, 0));
  model.setColumn(2, QVector4D(f, 0));
  model.setColumn(3, QVector4D(position + f * (0.002f * m_cameraDistance), 1));
  m_lastLabelModel = model;

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  m_textProgram->setUniformValue("uProj", m_projection);
  m_textProgram->setUniformValue("uView", m_view);
  m_textProgram->setUniformValue("uModel", model);
  m_textProgram->setUniformValue("uTint", QVector4D(1, 1, 1, 1));
  m_textProgram->setUniformValue("uTex", 0);
  glActiveTexture(GL_TEXTURE0);
  entry.texture->bind(0);
  m_textQuadVao.bind();
  glDrawElements(GL_TRIANGLES, m_textQuadIndexCount, GL_UNSIGNED_SHORT, nullptr);
  m_textQuadVao.release();
  entry.texture->release(0);

  if (culling)
    glEnable(GL_CULL_FACE);
  if (!blending)
    glDisable(GL_BLEND);
  glDepthMask(depthWrites);
  glUseProgram(GLuint(previousProgram));
}

} // namespace QVornaDockWidgets
