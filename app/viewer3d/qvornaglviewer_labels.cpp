// Texts in the 3D scene: each distinct text, font and colour is painted once and drawn every
// frame as a quad that faces the camera; the sensor labels come from one atlas in one draw.
#include "viewer3d/qvornaglviewer.h"

#include "viewer3d/markerbuffers.h"
#include "viewer3d/sensormarkers.h"

#include <QtCore/QDebug>
#include <QtCore/QSet>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QOpenGLContext>
#include <QtGui/QPainter>
#include <QtOpenGL/QOpenGLShaderProgram>
#include <QtOpenGL/QOpenGLTexture>

#include <algorithm>
#include <cstring>

namespace QVornaDockWidgets {

// Both ways of drawing text start in paintLabelImage and take their camera axes from
// cameraFacingFrame. drawTextLabel gets one texture per key from textTexture and stretches a
// shared unit quad over it with a model matrix. drawLabelBatch builds keys, lets ensureAtlas pack
// the images, and uploads quads only when their data changed. The GL objects are stored with the
// ctxSerial they were made under, and a different serial makes the next use rebuild them. The
// release methods destroy GL objects, so they need the context current.
QVornaGLViewer::TextTextureEntry QVornaGLViewer::textTexture(const QString& text, const QFont& font,
                                                             const QColor& color) {
  // Textures can only be made in a current context; without one the caller gets an empty entry and
  // must test its texture pointer.
  if (!QOpenGLContext::currentContext())
    return {};
  const QString key = QVorna3dHelpers::textTextureKey(text, font, color);
  const auto found = m_textTextureCache.constFind(key);
  if (found != m_textTextureCache.constEnd()) {
    // The pointer alone proves nothing after a context change, so the serial must match as well
    // before the entry is reused.
    if (found->serial == ctxSerial && found->texture && found->texture->isCreated())
      return *found;
    // Made in an older context or gone: rebuilt below.
    if (found->texture) {
      found->texture->destroy();
      delete found->texture;
    }
    m_textTextureCache.remove(key);
  }
  const QImage image = QVorna3dHelpers::paintLabelImage(*this, text, font, color);
  const int width = image.width();
  const int height = image.height();
  auto* texture = new QOpenGLTexture(QOpenGLTexture::Target2D);
  texture->setFormat(QOpenGLTexture::RGBA8_UNorm);
  texture->setMinificationFilter(QOpenGLTexture::Linear);
  texture->setMagnificationFilter(QOpenGLTexture::Linear);
  texture->setWrapMode(QOpenGLTexture::ClampToEdge);
  texture->create();
  texture->setData(image, QOpenGLTexture::GenerateMipMaps);
  // setData may reset the filters when it sets up mipmaps: linear both ways as asked.
  texture->setMinificationFilter(QOpenGLTexture::Linear);
  // The cache owns the texture. Returned entries are copies that share the pointer, so callers
  // must not delete it or keep it past releaseTextResources() or a rebuild of the same key.
  const TextTextureEntry entry{texture, width, height, ctxSerial};
  m_textTextureCache.insert(key, entry);
  return entry;
}

// Deletes the cached textures before clearing the map, since the map holds plain pointers and
// would leak them. The zeroed index count keeps drawTextLabel from drawing until the quad has been
// built again.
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
  if (m_sensorBatches)
    m_sensorBatches->release();
}

namespace {

// The unit quad centred on its origin; the image's first row at its top edge.
constexpr float quadVertices[] = {-0.5f, -0.5f, 0.0f, 1.0f, 0.5f,  -0.5f, 1.0f, 1.0f,
                                  0.5f,  0.5f,  1.0f, 0.0f, -0.5f, 0.5f,  0.0f, 0.0f};
// Two triangles that share the diagonal from corner 0 to corner 2, so four vertices serve six
// indices.
constexpr unsigned short quadIndices[] = {0, 1, 2, 2, 3, 0};

// Right, up and forward of a frame facing the camera, from the inverse view.
struct FacingFrame {
  QVector3D right, up, forward;
};

// The inverse view maps camera space to the world, so its columns are the camera's axes in world
// coordinates. Up is computed again from right and forward, which keeps the three at right angles
// even if the view's own axes are slightly off. For an identity view right is (1, 0, 0) and up is
// (0, 1, 0).
FacingFrame cameraFacingFrame(const QMatrix4x4& view) {
  const QMatrix4x4 inverse = view.inverted();
  const QVector3D f = (-inverse.column(2).toVector3D()).normalized();
  const QVector3D u = inverse.column(1).toVector3D().normalized();
  QVector3D r = QVector3D::crossProduct(f, u).normalized();
  if (QVector3D::dotProduct(r, inverse.column(0).toVector3D()) < 0.0f)
    r = -r;
  return {r, QVector3D::crossProduct(r, f).normalized(), f};
}

// The unit quad onto a label `height` high of the given aspect, moved a little towards the
// camera so that it is not lost in what it names.
QMatrix4x4 labelModel(const FacingFrame& frame, const QVector3D& position, float height,
                      float aspect, float cameraDistance) {
  QMatrix4x4 model;
  // Width follows from the image's aspect: a 60 by 20 image drawn 0.01 high has aspect 3 and
  // becomes 0.03 wide.
  model.setColumn(0, QVector4D(frame.right * (height * aspect), 0));
  model.setColumn(1, QVector4D(frame.up * height, 0));
  model.setColumn(2, QVector4D(frame.forward, 0));
  model.setColumn(3, QVector4D(position + frame.forward * (0.002f * cameraDistance), 1));
  return model;
}

} // namespace

// Draws one label at once. The quad is built on the first call in a context and shared by later
// texts; only the texture and the model matrix differ between calls. If the program, the quad or
// the texture is not available, it returns before touching blend, depth or cull state.
void QVornaGLViewer::drawTextLabel(const QVector3D& position, const QString& text,
                                   const QFont& font, const QColor& color, float height) {
  makeCurrentKeepFramebuffer();
  if (!ensureTextProgram() || !m_textProgram->isLinked())
    return;
  // Vertex array objects belong to one context, so a changed serial means the quad must be made
  // anew even if the wrappers still report it as created.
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
      // A vertex is four floats, 16 bytes: position in the first two, texture coordinates from
      // byte 8. The offsets must stay in step with quadVertices.
      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
      // The vertex array records the index buffer binding. It is released first, and the index
      // buffer is not unbound while it is bound, or glDrawElements would find no indices.
      m_textQuadVao.release();
      m_textQuadVbo.release();
      // Count and serial are set only after all three objects were created, so a failed attempt
      // leaves the count at 0 and is tried again at the next call.
      m_textQuadIndexCount = 6;
      m_textQuadSerial = ctxSerial;
    }
  }
  const TextTextureEntry entry = textTexture(text, font, color);
  // The height test also guards the aspect division below.
  if (!entry.texture || entry.height < 1 || !m_textQuadVao.isCreated() || m_textQuadIndexCount < 1)
    return;
  GLint previousProgram = 0;
  // Read before bind() replaces it, so that the caller's program can be put back at the end.
  glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
  m_textProgram->bind();
  const GLboolean blending = glIsEnabled(GL_BLEND);
  const GLboolean culling = glIsEnabled(GL_CULL_FACE);
  GLboolean depthWrites = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);

  const QMatrix4x4 model = labelModel(cameraFacingFrame(m_view), position, height,
                                      float(entry.width) / float(entry.height), m_cameraDistance);
  m_lastLabelModel = model;

  glEnable(GL_DEPTH_TEST);
  // The label is tested against depth but does not write it; otherwise the transparent border of
  // its quad would hide things drawn later behind it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  m_textProgram->setUniformValue("uProj", m_projection);
  m_textProgram->setUniformValue("uView", m_view);
  m_textProgram->setUniformValue("uModel", model);
  // The colour is already painted into the image, so the tint is plain white.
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

namespace QVorna3dHelpers {

using QVornaDockWidgets::cameraFacingFrame;
using QVornaDockWidgets::FacingFrame;
using QVornaDockWidgets::labelModel;

// Paints one text into an image just large enough for it, and serves both the single textures and
// the atlas. RGBA8888 holds alpha unmultiplied, which fits the GL_SRC_ALPHA blending used by both
// draw paths, and its four bytes a pixel are what the atlas row copy counts on.
QImage paintLabelImage(QVornaDockWidgets::QVornaGLViewer& viewer, const QString& text,
                       const QFont& font, const QColor& colour) {
  QFont pixelFont = font;
  // pixelSize() is -1 for a font given in points; such a font is painted 14 pixels high.
  if (pixelFont.pixelSize() <= 0)
    pixelFont.setPixelSize(14);
  const QFontMetrics metrics(pixelFont);
  // Two pixels are added on each side and one above and below: an advance of 30 and a font height
  // of 17 give 34 by 19. The minimum of 2 keeps an empty text from giving an image without width.
  const int width = std::max(2, metrics.horizontalAdvance(text) + 4);
  const int height = std::max(2, metrics.height() + 2);
  QImage image(width, height, QImage::Format_RGBA8888);
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is returned, as painting must be finished
    // before the image is used elsewhere.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(colour);
    painter.setFont(pixelFont);
    // drawText takes the baseline, not the top edge, hence the ascent plus the one pixel margin.
    painter.drawText(QPointF(2, metrics.ascent() + 1), text);
  }
  // Counts real paintings only; a text served from the cache or the atlas images does not raise
  // it.
  ++viewer.m_textImagesPainted;
  return image;
}

// Drops only the texture. The places and painted images stay, so ensureAtlas can upload again in a
// new context without painting the texts again, and can call this after it has filled the new
// places.
void LabelAtlas::release() {
  if (texture) {
    texture->destroy();
    delete texture;
    texture = nullptr;
  }
  serial = 0;
}

void LabelBatch::release() {
  if (vbo.isCreated())
    vbo.destroy();
  if (vao.isCreated())
    vao.destroy();
  // The kept copy must go with the buffer: drawLabelBatch compares against it, and an old copy
  // equal to the new data would leave a fresh buffer unfilled.
  vertices.clear();
  vertexCount = 0;
  serial = 0;
}

void SensorBatches::release() {
  for (MarkerBatch* batch : {&eegMarkers, &megMarkers})
    batch->release();
  for (LabelBatch* batch : {&eegLabels, &megLabels})
    batch->release();
  atlas.release();
  // The program is also a child of the viewer; deleting it here removes it from its parent, so it
  // is not deleted twice.
  delete labelProgram;
  labelProgram = nullptr;
  labelProgramSerial = 0;
}

namespace {

// The label quads turn to the camera here; the buffer holds only what the labels are.
const char* const labelVertexShader = R"(#version 150
in vec3 aAnchor;
in vec2 aCorner;
in vec2 aUV;
uniform mat4 uProj;
uniform mat4 uView;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uLift;
uniform float uHeight;
out vec2 vUV;
void main() {
  vec3 p = aAnchor + uLift + (uRight * aCorner.x + uUp * aCorner.y) * uHeight;
  gl_Position = uProj * uView * vec4(p, 1.0);
  vUV = aUV;
}
)";

const char* const labelFragmentShader = R"(#version 150
in vec2 vUV;
out vec4 frag;
uniform sampler2D uTex;
void main() { frag = texture(uTex, vUV); }
)";

bool ensureLabelProgram(QVornaDockWidgets::QVornaGLViewer& viewer, SensorBatches& batches) {
  // Within one context this returns the result of the first try: true with a program, false after
  // a failure.
  if (batches.labelProgramSerial == viewer.ctxSerial)
    return batches.labelProgram != nullptr;
  delete batches.labelProgram;
  batches.labelProgram = nullptr;
  // One try per context: a program that does not build leaves the labels drawn one by one.
  batches.labelProgramSerial = viewer.ctxSerial;
  auto* program = new QOpenGLShaderProgram(&viewer);
  bool ok = program->addShaderFromSourceCode(QOpenGLShader::Vertex, labelVertexShader) &&
            program->addShaderFromSourceCode(QOpenGLShader::Fragment, labelFragmentShader);
  // Locations take effect at link time, so they are bound before link(). 0, 1 and 2 must match the
  // order of the {3, 2, 2} floats that drawLabelBatch sets up.
  program->bindAttributeLocation("aAnchor", 0);
  program->bindAttributeLocation("aCorner", 1);
  program->bindAttributeLocation("aUV", 2);
  if (ok)
    viewer.glBindFragDataLocation(program->programId(), 0, "frag");
  if (!ok || !program->link()) {
    qWarning().noquote() << "[GL] label program failed:" << program->log();
    delete program;
    return false;
  }
  batches.labelProgram = program;
  batches.uProj = program->uniformLocation("uProj");
  batches.uView = program->uniformLocation("uView");
  batches.uRight = program->uniformLocation("uRight");
  batches.uUp = program->uniformLocation("uUp");
  batches.uLift = program->uniformLocation("uLift");
  batches.uHeight = program->uniformLocation("uHeight");
  batches.uTex = program->uniformLocation("uTex");
  return true;
}

// Packs the atlas again when a key of the frame is missing from it or it was made in an older
// context. Keys packed before stay while there are not many more of them than the frame needs, so
// that the EEG and MEG labels of one frame share an atlas without repacking it in turn.
void ensureAtlas(QVornaDockWidgets::QVornaGLViewer& viewer, LabelAtlas& atlas,
                 const std::vector<SensorLabel>& labels, const std::vector<QString>& keys) {
  QStringList missing;
  // A key shared by several labels is listed once, so it gets one place in the atlas.
  for (const QString& key : keys)
    if (!atlas.places.contains(key) && !missing.contains(key))
      missing << key;
  if (missing.isEmpty() && atlas.texture && atlas.serial == viewer.ctxSerial)
    return;
  QStringList packed = atlas.places.keys();
  // Sorted, so that the packing does not depend on the order in which the container returns its
  // keys.
  std::sort(packed.begin(), packed.end());
  packed << missing;
  QSet<QString> needed(keys.begin(), keys.end());
  // With 100 distinct keys needed, up to 456 may stay packed; at 457 the atlas shrinks to those
  // 100.
  if (packed.size() > 2 * needed.size() + 256) {
    packed = QStringList(needed.begin(), needed.end());
    std::sort(packed.begin(), packed.end());
  }
  // labels and keys run in parallel, index by index. Only keys without an image are painted, so a
  // repack reuses the earlier ones.
  for (size_t i = 0; i < labels.size(); ++i)
    if (!atlas.images.contains(keys[i]))
      atlas.images.insert(
          keys[i], paintLabelImage(viewer, labels[i].text, viewer.m_labelFont, labels[i].colour));
  // The starting value stands if the query writes nothing.
  GLint maximum = 2048;
  viewer.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
  maximum = std::max(maximum, 64);
  std::vector<QSize> sizes;
  sizes.reserve(size_t(packed.size()));
  int widest = 0;
  for (const QString& key : packed) {
    sizes.push_back(atlas.images.value(key).size());
    widest = std::max(widest, sizes.back().width());
  }
  constexpr int gap = 2; // transparent texels between images: no bleeding when filtered
  // At least 1024 wide, wider for a long text, never above the limit: a widest image of 1500 gives
  // 1504 where the limit allows it.
  const int width = std::min(maximum, std::max(1024, widest + 2 * gap));
  std::vector<QRect> places;
  const int height = std::max(1, packShelves(sizes, width, gap, places));
  QImage image(width, std::min(height, maximum), QImage::Format_RGBA8888);
  image.fill(Qt::transparent);
  atlas.places.clear();
  // places[i] belongs to packed[i]. QRect::bottom() is the last row inside, so in an image of 64
  // rows a place at y 45 with 19 rows ends at 63 and is kept.
  for (size_t i = 0; i < places.size(); ++i) {
    // What does not fit is left out (and its label not drawn).
    if (places[i].bottom() >= image.height())
      continue;
    // value() returns a temporary; the const reference keeps it alive for the row copy.
    const QImage& source = atlas.images.value(packed[int(i)]);
    // Copied row by row because the two images have different row lengths.
    for (int y = 0; y < source.height(); ++y)
      std::memcpy(image.scanLine(places[i].y() + y) + size_t(places[i].x()) * 4,
                  source.constScanLine(y), size_t(source.width()) * 4);
    atlas.places.insert(packed[int(i)], places[i]);
  }
  // Images of keys no longer packed go with them.
  for (auto it = atlas.images.begin(); it != atlas.images.end();)
    it = atlas.places.contains(it.key()) ? std::next(it) : atlas.images.erase(it);
  atlas.release();
  atlas.texture = new QOpenGLTexture(QOpenGLTexture::Target2D);
  atlas.texture->setFormat(QOpenGLTexture::RGBA8_UNorm);
  atlas.texture->setMinificationFilter(QOpenGLTexture::Linear);
  atlas.texture->setMagnificationFilter(QOpenGLTexture::Linear);
  atlas.texture->setWrapMode(QOpenGLTexture::ClampToEdge);
  atlas.texture->create();
  // No mipmaps here: smaller levels would blend neighbouring texts across the narrow gap.
  atlas.texture->setData(image, QOpenGLTexture::DontGenerateMipMaps);
  atlas.texture->setMinificationFilter(QOpenGLTexture::Linear);
  atlas.size = image.size();
  atlas.serial = viewer.ctxSerial;
  ++atlas.builds;
}

} // namespace

// Draws all labels of one batch with a single call. False means the program, the buffers or the
// atlas could not be had and nothing was drawn; true also covers a batch with nothing to draw. The
// context must already be current.
bool drawLabelBatch(QVornaDockWidgets::QVornaGLViewer& viewer, LabelBatch& batch,
                    const std::vector<SensorLabel>& labels, float height) {
  SensorBatches& batches = sensorBatches(viewer);
  if (!ensureLabelProgram(viewer, batches))
    return false;
  if (batch.serial != viewer.ctxSerial || !batch.vao.isCreated()) {
    batch.release();
    // The single & tries both creations whatever the first returns; release() then clears up
    // whichever succeeded.
    if (!(batch.vao.create() & batch.vbo.create())) {
      batch.release();
      return false;
    }
    batch.serial = viewer.ctxSerial;
  }
  // The keys of the text texture cache, with the font described once for the frame.
  QHash<QRgb, QString> suffixes;
  std::vector<QString> keys;
  keys.reserve(labels.size());
  for (const SensorLabel& label : labels) {
    // Within a frame the font is fixed, so the suffix varies with colour alone and is built once
    // per distinct colour.
    auto suffix = suffixes.find(label.colour.rgba());
    if (suffix == suffixes.end())
      suffix = suffixes.insert(label.colour.rgba(),
                               textTextureKey(QString(), viewer.m_labelFont, label.colour));
    keys.push_back(label.text + *suffix);
  }
  LabelAtlas& atlas = batches.atlas;
  ensureAtlas(viewer, atlas, labels, keys);
  if (!atlas.texture || atlas.size.isEmpty())
    return false;

  std::vector<float> vertices;
  vertices.reserve(labels.size() * 6 * labelVertexStride);
  const float atlasWidth = float(atlas.size.width()), atlasHeight = float(atlas.size.height());
  float lastAspect = 1.0f;
  for (size_t i = 0; i < labels.size(); ++i) {
    // A key without a place did not fit in the atlas; its label is skipped and the others are
    // still drawn.
    const auto place = atlas.places.constFind(keys[i]);
    if (place == atlas.places.constEnd())
      continue;
    const QRect& r = *place;
    const float aspect = float(r.width()) / float(r.height());
    // x + width is used because QRect::right() is one less. A 34 wide image at x 2 in a 1024 wide
    // atlas spans 2/1024 to 36/1024.
    const float u0 = float(r.x()) / atlasWidth, u1 = float(r.x() + r.width()) / atlasWidth;
    const float v0 = float(r.y()) / atlasHeight, v1 = float(r.y() + r.height()) / atlasHeight;
    // The corners of the unit quad as two triangles; the image's first row at the top edge.
    const float corners[6][4] = {{-0.5f, -0.5f, u0, v1}, {0.5f, -0.5f, u1, v1},
                                 {0.5f, 0.5f, u1, v0},   {0.5f, 0.5f, u1, v0},
                                 {-0.5f, 0.5f, u0, v0},  {-0.5f, -0.5f, u0, v1}};
    const QVector3D& p = labels[i].position;
    // Seven floats a vertex: the anchor, repeated for all six, then the corner and its texture
    // coordinates. Only x carries the aspect; the height is a uniform, so changing it needs no
    // upload.
    for (const auto& c : corners)
      vertices.insert(vertices.end(), {p.x(), p.y(), p.z(), c[0] * aspect, c[1], c[2], c[3]});
    lastAspect = aspect;
  }
  // Texture coordinates are part of the data, so an atlas packed differently shows up here as a
  // change too. Moving the camera does not, as it only alters uniforms.
  if (vertices != batch.vertices) {
    batch.vao.bind();
    batch.vbo.bind();
    batch.vbo.setUsagePattern(QOpenGLBuffer::DynamicDraw);
    batch.vbo.allocate(vertices.data(), int(vertices.size() * sizeof(float)));
    static_assert(labelVertexStride == 3 + 2 + 2);
    setInterleavedFloatAttributes(viewer, {3, 2, 2});
    batch.vao.release();
    batch.vbo.release();
    batch.vertices.swap(vertices);
    // 100 placed labels give 4200 floats, that is 600 vertices.
    batch.vertexCount = int(batch.vertices.size() / labelVertexStride);
    ++batch.uploads;
  }
  if (batch.vertexCount < 1)
    return true;

  const FacingFrame frame = cameraFacingFrame(viewer.m_view);
  // Keeps m_lastLabelModel up to date as drawTextLabel does. labels.back() is valid because a
  // vertex count above zero means there was at least one label.
  viewer.m_lastLabelModel =
      labelModel(frame, labels.back().position, height, lastAspect, viewer.m_cameraDistance);
  GLint previousProgram = 0;
  viewer.glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
  const GLboolean blending = viewer.glIsEnabled(GL_BLEND);
  const GLboolean culling = viewer.glIsEnabled(GL_CULL_FACE);
  GLboolean depthWrites = GL_TRUE;
  viewer.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  viewer.glEnable(GL_DEPTH_TEST);
  viewer.glDepthMask(GL_FALSE);
  viewer.glEnable(GL_BLEND);
  viewer.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  viewer.glDisable(GL_CULL_FACE);
  QOpenGLShaderProgram& program = *batches.labelProgram;
  program.bind();
  program.setUniformValue(batches.uProj, viewer.m_projection);
  program.setUniformValue(batches.uView, viewer.m_view);
  program.setUniformValue(batches.uRight, frame.right);
  program.setUniformValue(batches.uUp, frame.up);
  program.setUniformValue(batches.uLift, frame.forward * (0.002f * viewer.m_cameraDistance));
  program.setUniformValue(batches.uHeight, height);
  program.setUniformValue(batches.uTex, 0);
  viewer.glActiveTexture(GL_TEXTURE0);
  atlas.texture->bind(0);
  batch.vao.bind();
  viewer.glDrawArrays(GL_TRIANGLES, 0, batch.vertexCount);
  batch.vao.release();
  atlas.texture->release(0);
  if (culling)
    viewer.glEnable(GL_CULL_FACE);
  if (!blending)
    viewer.glDisable(GL_BLEND);
  viewer.glDepthMask(depthWrites);
  // Restored by its GL id, as the program in use before may have been bound by anyone.
  viewer.glUseProgram(GLuint(previousProgram));
  return true;
}

} // namespace QVorna3dHelpers
