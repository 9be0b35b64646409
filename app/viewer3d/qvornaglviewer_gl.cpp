// The viewer's GL side: programs, colour-map texture, head buffers, context guards and the frame.
#include "viewer3d/qvornaglviewer.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornacolormaps.h"

#include <QtCore/QTimer>

#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <QtOpenGL/QOpenGLPixelTransferOptions>
#include <QtOpenGL/QOpenGLShaderProgram>
#include <QtOpenGL/QOpenGLTexture>

#include <algorithm>
#include <array>
#include <cmath>

namespace QVornaDockWidgets {

namespace {

// Works in eye space, where the eye is the origin, so vPos alone gives the direction to the
// viewer. aColor passes through untouched: the fragment shader reads it as a colour or, for the
// head's map, as value and weight in r and g.
const char* const litVertexShader = R"(#version 150
in vec3 aPos;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uProj;
uniform mat4 uView;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform int uUseFixedNormal;
uniform vec3 uFixedNormal;
out vec3 vPos;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 eye = uView * uModel * vec4(aPos, 1.0);
  vPos = eye.xyz;
  gl_Position = uProj * eye;
  vec3 n = uUseFixedNormal == 1 ? uFixedNormal : aNormal;
  vNormal = normalize(uNormalMatrix * n);
  vColor = aColor;
}
)";

// With limits -100 and 100 and 16 colours, a value of 25 gives t = 0.625 and band 10. Its mirror
// is 5, so k = (11 * 998 + 16) / 32 = 343 and, band 10 being above its mirror, 998 - 343 = 655;
// palette 2 then reads texel 2655. The weight blends from uDiffuse at 0 to the band's colour at 1,
// and render type 0 darkens the band edges first.
const char* const litFragmentShader = R"(#version 150
in vec3 vPos;
in vec3 vNormal;
in vec4 vColor;
out vec4 frag;
uniform vec3 uLightDir;
uniform vec3 uLightAmbient;
uniform vec3 uLightDiffuse;
uniform vec3 uLightSpecular;
uniform vec3 uAmbient;
uniform vec3 uDiffuse;
uniform vec3 uSpecular;
uniform float uShininess;
uniform float uAlpha;
uniform int uUseVertexColor;
uniform vec4 uUniformColor;
uniform int uDebugMode;
uniform int uTwoSided;
uniform int uUseScalarField;
uniform sampler1D uColormap;
uniform float uPhiMin;
uniform float uPhiMax;
uniform int uNColors;
uniform int uFlipColormap;
uniform int uRenderType;
uniform float uContourWidth;
uniform int uPaletteIndex;
void main() {
  vec3 base;
  float alpha;
  if (uUseScalarField == 1) {
    float phi = vColor.r;
    float w = vColor.g;
    float range = uPhiMax - uPhiMin;
    // Equal limits have no range to spread: the middle of the palette.
    float t = range != 0.0 ? clamp((phi - uPhiMin) / range, 0.0, 1.0) : 0.5;
    if (uFlipColormap == 1)
      t = 1.0 - t;
    int n = max(uNColors, 1);
    float stepSize = 1.0 / float(n);
    float band = clamp(floor(t / stepSize), 0.0, float(n - 1));
    // The entry of the band's middle, mirrored about entry 499, exactly as the legends take it
    // (amplitudeBandEntry); read as a whole texel, never at a texel's edge.
    int b = int(band);
    int mirror = n - 1 - b;
    int low = min(b, mirror);
    int k = ((2 * low + 1) * 998 + n) / (2 * n);
    if (b > mirror)
      k = 998 - k;
    int palette = clamp(uPaletteIndex, 0, 7);
    base = texelFetch(uColormap, palette * 1000 + k, 0).rgb;
    if (uRenderType == 0 && uContourWidth > 0.0 && w > 0.01 && range != 0.0) {
      float g = length(vec2(dFdx(phi), dFdy(phi)));
      float b = range / float(n);
      float d = mod(phi - uPhiMin, b);
      d = min(d, b - d);
      float s = d / max(g, 1e-6);
      float halfWidth = uContourWidth * 0.5;
      float c = 1.0 - smoothstep(halfWidth - 0.5, halfWidth + 0.5, s);
      base = mix(base, 0.55 * base, c);
    }
    base = mix(uDiffuse, base, w);
    alpha = uAlpha;
  } else if (uUseVertexColor == 1) {
    base = vColor.rgb;
    alpha = vColor.a * uAlpha;
  } else {
    base = uUniformColor.rgb;
    alpha = uAlpha;
  }
  vec3 N = normalize(vNormal);
  if (uTwoSided == 1 && !gl_FrontFacing)
    N = -N;
  vec3 L = normalize(uLightDir);
  vec3 V = normalize(-vPos);
  vec3 H = normalize(L + V);
  float ndl = max(dot(N, L), 0.0);
  float ndh = max(dot(N, H), 0.0);
  vec3 color = uLightAmbient * base + uLightDiffuse * base * ndl;
  if (ndl > 0.0)
    color += uLightSpecular * uSpecular * pow(ndh, uShininess);
  frag = vec4(color, alpha);
}
)";

// Takes position and colour at locations 0 and 2, the two that buildContourLines sets up, with one
// combined matrix in place of the lit program's three.
const char* const unlitVertexShader = R"(#version 150
in vec3 aPos;
in vec4 aCol;
uniform mat4 uMVP;
out vec4 vCol;
void main() {
  gl_Position = uMVP * vec4(aPos, 1.0);
  vCol = aCol;
}
)";

const char* const unlitFragmentShader = R"(#version 150
in vec4 vCol;
out vec4 frag;
uniform int uUseUniformColor;
uniform vec4 uUniformColor;
void main() { frag = uUseUniformColor == 1 ? uUniformColor : vCol; }
)";

const char* const textVertexShader = R"(#version 150
in vec2 aPos;
in vec2 aUV;
uniform mat4 uProj;
uniform mat4 uView;
uniform mat4 uModel;
out vec2 vUV;
void main() {
  gl_Position = uProj * uView * uModel * vec4(aPos, 0.0, 1.0);
  vUV = aUV;
}
)";

const char* const textFragmentShader = R"(#version 150
in vec2 vUV;
out vec4 frag;
uniform sampler2D uTex;
uniform vec4 uTint;
void main() { frag = uTint * texture(uTex, vUV); }
)";

// createGLResources looks these up once after linking and keeps the locations in m_litUniforms. A
// uniform that the linker dropped as unused gets location -1, and GL ignores writes to that.
const char* const litUniformNames[] = {
    "uUseVertexColor", "uUseFixedNormal", "uFixedNormal",  "uTwoSided",  "uUseScalarField",
    "uColormap",       "uPhiMin",         "uPhiMax",       "uNColors",   "uFlipColormap",
    "uRenderType",     "uContourWidth",   "uPaletteIndex", "uDebugMode", "uNormalMatrix",
    "uProj",           "uView",           "uModel",        "uLightDir",  "uAmbient",
    "uDiffuse",        "uSpecular",       "uShininess",    "uAlpha",     "uLightAmbient",
    "uLightDiffuse",   "uLightSpecular",  "uUniformColor"};

void reportProgram(const char* name, QOpenGLShaderProgram* program) {
  qWarning().noquote() << "[GL]" << name << "program failed:" << program->log();
}

// Attribute and fragment output locations take effect at link time, so they are bound before
// link(). On failure the log is printed, the program deleted and null returned, which callers turn
// into their ready flags. On success the parent owns the program.
QOpenGLShaderProgram* buildProgram(QOpenGLFunctions_3_2_Core* gl, QObject* parent, const char* name,
                                   const char* vertex, const char* fragment,
                                   std::initializer_list<std::pair<const char*, int>> attributes) {
  auto* program = new QOpenGLShaderProgram(parent);
  bool ok = program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) &&
            program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment);
  for (const auto& [attribute, location] : attributes)
    program->bindAttributeLocation(attribute, location);
  if (ok)
    gl->glBindFragDataLocation(program->programId(), 0, "frag");
  ok = ok && program->link();
  if (!ok) {
    reportProgram(name, program);
    delete program;
    return nullptr;
  }
  return program;
}

} // namespace

// Needs the owning context current, since the destroy calls free GL names. The layout goes back to
// positions alone, 12 bytes per vertex, while the colour stays; whoever refills the buffers sets
// stride, offset and count again, as buildHeadBuffers does.
void GLMeshBuffers::reset() {
  indexCount = 0;
  hasNormals = false;
  strideBytes = 12;
  normalOffsetBytes = 0;
  if (ebo.isCreated())
    ebo.destroy();
  if (vbo.isCreated())
    vbo.destroy();
  if (vao.isCreated())
    vao.destroy();
}

QString QVornaGLViewer::helpText() const {
  return QStringLiteral("<h2>VORNA (Qt version) \"mapper\"</h2>");
}

bool QVornaGLViewer::isRenderable() const {
  if (m_inDestructor || m_shuttingDown || !m_glReady)
    return false;
  // Having a context is not enough: GL calls go to whichever context is current, so another
  // widget's being current counts as not renderable.
  QOpenGLContext* own = context();
  return own && own == QOpenGLContext::currentContext();
}

void QVornaGLViewer::makeCurrentKeepFramebuffer() {
  if (!context())
    return;
  // makeCurrent on a QOpenGLWidget also binds the widget's own framebuffer. During offscreen
  // rendering that would send the rest of the drawing to the screen's target, so the bound
  // framebuffer is read first and bound again afterwards.
  if (m_offscreenRendering && QOpenGLContext::currentContext()) {
    GLint bound = 0;
    QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    makeCurrent();
    context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    return;
  }
  makeCurrent();
}

QString QVornaGLViewer::contextDescription() const {
  QOpenGLContext* own = context();
  if (!own)
    return QStringLiteral("no context");
  const QSurfaceFormat format = own->format();
  return QStringLiteral("OpenGL %1.%2 %3, serial %4")
      .arg(format.majorVersion())
      .arg(format.minorVersion())
      .arg(format.profile() == QSurfaceFormat::CoreProfile ? QStringLiteral("core")
                                                           : QStringLiteral("compatibility"))
      .arg(ctxSerial);
}

void QVornaGLViewer::initializeGL() {
  m_shuttingDown = false;
  // Each context gets a new serial. colorUploadSerial and the vertex array keys carry the serial
  // they were made under, so what was made for an earlier context no longer matches.
  ++ctxSerial;
  // A context that went without notice leaves names of its own: nothing of it is used here.
  m_headColorVbo = QOpenGLBuffer(QOpenGLBuffer::VertexBuffer);
  m_headHasColors = false;
  m_headColorsDirty = true;
  m_legendDirty = true;
  // Leaving here skips m_glReady, so isRenderable stays false and the head is not drawn.
  if (!initializeOpenGLFunctions()) {
    qWarning().noquote() << "[GL] no OpenGL 3.2 core functions:" << contextDescription();
    return;
  }
  // The unique connection keeps a second initialisation with the same context from running the
  // cleanup twice.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
          &QVornaGLViewer::onContextAboutToBeDestroyed, Qt::UniqueConnection);
  qDeleteAll(m_vaoCache);
  m_vaoCache.clear();
  createGLResources();
  m_headColorVbo.create();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Raised after the resources exist. While createGLResources runs from here, isRenderable is
  // still false, so resetHeadVertices fills the tables without building buffers and the explicit
  // buildHeadBuffers call does it once.
  m_glReady = true;
  // A 3D view that was shown before the viewer could draw gets its map now.
  QTimer::singleShot(0, this, &QVornaGLViewer::drawOnEmptyView);
}

void QVornaGLViewer::createGLResources() {
  m_litProgram = buildProgram(this, this, "lit", litVertexShader, litFragmentShader,
                              {{"aPos", 0}, {"aNormal", 1}, {"aColor", 2}});
  m_litReady = m_litProgram != nullptr;
  m_litUniforms.clear();
  if (m_litReady)
    for (const char* name : litUniformNames)
      m_litUniforms.insert(name, m_litProgram->uniformLocation(name));
  m_unlitProgram = buildProgram(this, this, "unlit", unlitVertexShader, unlitFragmentShader,
                                {{"aPos", 0}, {"aCol", 2}});
  m_unlitReady = m_unlitProgram != nullptr;
  m_unlitUniforms.clear();
  if (m_unlitReady)
    for (const char* name : {"uMVP", "uUniformColor", "uUseUniformColor"})
      m_unlitUniforms.insert(name, m_unlitProgram->uniformLocation(name));
  ensureTextProgram();

  // The colour-map table as one 1D texture of 8 x 1000 texels.
  std::vector<unsigned char> texels;
  texels.reserve(size_t(QVornaPlot::colormapCount) * QVornaPlot::colormapLength * 3);
  // Palettes lie end to end, so entry i of palette m is texel m * 1000 + i, the index the lit
  // shader computes. The conversion to bytes truncates: 0.5 becomes 127.
  for (int map = 0; map < QVornaPlot::colormapCount; ++map)
    for (int i = 0; i < QVornaPlot::colormapLength; ++i)
      for (float channel : QVornaPlot::colormapEntry(map, i))
        texels.push_back(static_cast<unsigned char>(channel * 255.0f));
  m_colormapTexture = new QOpenGLTexture(QOpenGLTexture::Target1D);
  m_colormapTexture->setFormat(QOpenGLTexture::RGB8_UNorm);
  m_colormapTexture->setSize(QVornaPlot::colormapCount * QVornaPlot::colormapLength);
  m_colormapTexture->allocateStorage(QOpenGLTexture::RGB, QOpenGLTexture::UInt8);
  QOpenGLPixelTransferOptions options;
  options.setAlignment(1);
  m_colormapTexture->setData(QOpenGLTexture::RGB, QOpenGLTexture::UInt8, texels.data(), &options);
  // Entry 999 of one palette lies beside entry 0 of the next, and smoothing would mix the two. The
  // shader fetches whole texels as well.
  m_colormapTexture->setMinificationFilter(QOpenGLTexture::Nearest);
  m_colormapTexture->setMagnificationFilter(QOpenGLTexture::Nearest);
  m_colormapTexture->setWrapMode(QOpenGLTexture::ClampToEdge);

  if (m_meshIndices.empty())
    resetHeadVertices();
  buildHeadBuffers();
  GenFiducialObjectList();
  GenElectrodeObjectList();
  GenMEGElectrodeObjectList();
}

// Can be called again at no cost once the program exists. After a failed build the pointer is
// still null, so the next call tries anew.
bool QVornaGLViewer::ensureTextProgram() {
  if (m_textProgram)
    return true;
  m_textProgram = buildProgram(this, this, "text", textVertexShader, textFragmentShader,
                               {{"aPos", 0}, {"aUV", 1}});
  return m_textProgram != nullptr;
}

void QVornaGLViewer::buildHeadBuffers() {
  // No GL before the first initializeGL: that call builds everything.
  if (m_inDestructor || !context() || context() != QOpenGLContext::currentContext())
    return;
  GLMeshBuffers& mesh = m_headMesh;
  // Cached vertex arrays point at the buffers about to go.
  qDeleteAll(m_vaoCache);
  m_vaoCache.clear();
  mesh.reset();
  const size_t vertexCount = m_meshVertices.size();
  std::vector<float> interleaved;
  // Six floats per vertex: the position at byte 0 and the normal at byte 12, 24 bytes in all. The
  // stride and offset set below describe this layout to rebindObjectAttributes and renderHead, so
  // the three change together.
  interleaved.reserve(vertexCount * 6);
  for (size_t i = 0; i < vertexCount; ++i) {
    interleaved.insert(interleaved.end(), m_meshVertices[i].begin(), m_meshVertices[i].end());
    interleaved.insert(interleaved.end(), m_meshNormals[i].begin(), m_meshNormals[i].end());
  }
  mesh.vao.create();
  mesh.vbo.create();
  mesh.vbo.bind();
  mesh.vbo.setUsagePattern(QOpenGLBuffer::StaticDraw);
  mesh.vbo.allocate(interleaved.data(), int(interleaved.size() * sizeof(float)));
  mesh.vbo.release();
  mesh.ebo.create();
  mesh.ebo.bind();
  mesh.ebo.setUsagePattern(QOpenGLBuffer::StaticDraw);
  mesh.ebo.allocate(m_meshIndices.data(), int(m_meshIndices.size() * sizeof(unsigned)));
  mesh.ebo.release();
  mesh.indexCount = int(m_meshIndices.size());
  mesh.hasNormals = true;
  mesh.strideBytes = 24;
  mesh.normalOffsetBytes = 12;
  // The cover colour is copied at build time; renderHead reads this copy and not m_coverColor.
  mesh.color[0] = float(m_coverColor.redF());
  mesh.color[1] = float(m_coverColor.greenF());
  mesh.color[2] = float(m_coverColor.blueF());
  rebindObjectAttributes(mesh);
}

// Records the mesh's layout in its own vertex array. glVertexAttribPointer takes the vertex buffer
// bound at the time of the call, so vbo is bound first. The index buffer binding is part of the
// vertex array's state, so it is bound while the array is, and the array is released without
// unbinding it; otherwise an indexed draw would have no indices.
void QVornaGLViewer::rebindObjectAttributes(GLMeshBuffers& mesh) {
  if (!mesh.vao.isCreated())
    return;
  mesh.vao.bind();
  mesh.vbo.bind();
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, mesh.strideBytes, nullptr);
  if (mesh.hasNormals) {
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, mesh.strideBytes,
                          reinterpret_cast<const void*>(qintptr(mesh.normalOffsetBytes)));
  }
  glDisableVertexAttribArray(2);
  if (mesh.ebo.isCreated())
    mesh.ebo.bind();
  mesh.vao.release();
  mesh.vbo.release();
  mesh.builtForSerial = ctxSerial;
}

// Leaves m_glReady and the context alone, so createGLResources can follow at once, as in
// reloadGLResources. The pointers are set to null because paintGL tests some of them and
// ensureTextProgram takes a non-null one as ready.
void QVornaGLViewer::destroyGLResources() {
  if (m_inDestructor)
    return;
  qDeleteAll(m_vaoCache);
  m_vaoCache.clear();
  delete m_litProgram;
  m_litProgram = nullptr;
  m_litReady = false;
  delete m_unlitProgram;
  m_unlitProgram = nullptr;
  m_unlitReady = false;
  delete m_textProgram;
  m_textProgram = nullptr;
  delete m_colormapTexture;
  m_colormapTexture = nullptr;
  releaseTextResources();
  resetGLObjects();
  if (m_headColorVbo.isCreated())
    m_headColorVbo.destroy();
  m_headHasColors = false;
}

void QVornaGLViewer::resetGLObjects() {
  for (GLMeshBuffers* mesh : {&m_headMesh, &m_eegMarkerMesh, &m_megMarkerMesh, &m_fiducialMesh})
    mesh->reset();
  releaseMapGLObjects();
}

void QVornaGLViewer::onContextAboutToBeDestroyed() {
  if (m_inDestructor || m_shuttingDown || !context())
    return;
  // aboutToBeDestroyed arrives while the context still exists, the last time its names can be
  // freed. It must be current for that, and doneCurrent comes after the final delete.
  makeCurrent();
  // Every name belongs to this context: the next one (floating or docking the mapper gives
  // the widget another) makes its own, the head colours uploaded again.
  if (m_headColorVbo.isCreated())
    m_headColorVbo.destroy();
  m_headHasColors = false;
  m_headColorsDirty = true;
  delete m_snapFbo.fbo;
  m_snapFbo.fbo = nullptr;
  m_snapFbo.context = nullptr;
  qDeleteAll(m_vaoCache);
  m_vaoCache.clear();
  delete m_litProgram;
  m_litProgram = nullptr;
  delete m_unlitProgram;
  m_unlitProgram = nullptr;
  delete m_textProgram;
  m_textProgram = nullptr;
  delete m_colormapTexture;
  m_colormapTexture = nullptr;
  releaseTextResources();
  m_litReady = m_unlitReady = false;
  resetGLObjects();
  doneCurrent();
  m_glReady = false;
  // Blocks a second run of this cleanup and makes isRenderable false until initializeGL lowers the
  // flag for the next context.
  m_shuttingDown = true;
}

void QVornaGLViewer::reloadGLResources() {
  if (!context())
    return;
  // Both the deletes and the new resources need this context, so the reload is given up if it
  // could not be made current.
  makeCurrentKeepFramebuffer();
  if (context() != QOpenGLContext::currentContext())
    return;
  destroyGLResources();
  createGLResources();
  if (!m_offscreenRendering)
    update();
}

void QVornaGLViewer::resizeGL(int w, int h) {
  glViewport(0, 0, w, h);
  m_projection.setToIdentity();
  // Holds until the next frame: paintGL replaces m_projection with the camera's. A height of 0
  // gives aspect 1 instead of a division by zero.
  m_projection.perspective(45.0f, h > 0 ? float(w) / float(h) : 1.0f, 0.1f, 1000.0f);
  m_legendDirty = true;
  if (mainWindow && mainWindow->isActionChecked(QStringLiteral("ActivateMapper"))) {
    m_legendEnabled = true;
    updateLegend();
  }
}

// Expects the lit program to be bound, since uniforms are written to the current program. The
// colour tints the ambient and diffuse parts channel by channel, while highlights keep the
// material's own specular colour. For the head, the tinted uDiffuse is also what the shader shows
// where the map's weight is 0.
void QVornaGLViewer::setMaterialUniforms(const LitMaterial& material, const float color[3]) {
  QOpenGLShaderProgram& p = *m_litProgram;
  p.setUniformValue(litUniform("uAmbient"),
                    QVector3D(material.ambient[0] * color[0], material.ambient[1] * color[1],
                              material.ambient[2] * color[2]));
  p.setUniformValue(litUniform("uDiffuse"),
                    QVector3D(material.diffuse[0] * color[0], material.diffuse[1] * color[1],
                              material.diffuse[2] * color[2]));
  p.setUniformValue(litUniform("uSpecular"),
                    QVector3D(material.specular[0], material.specular[1], material.specular[2]));
  p.setUniformValue(litUniform("uShininess"), material.shininess);
  p.setUniformValue(litUniform("uAlpha"), material.alpha);
}

// Runs inside paintGL, which has already bound the lit program and set its projection, view and
// light. The m_last members are filled even when the plain head is drawn.
void QVornaGLViewer::renderHead() {
  if (!isRenderable() || !m_litReady || m_headMesh.indexCount < 1)
    return;
  QOpenGLShaderProgram& p = *m_litProgram;
  // Colours count only when they were uploaded in this context, and only while the mapper is
  // on: switched off, it shows the plain head under the words of how to map again, whatever
  // colours of the last map are still uploaded.
  const bool mapperOff =
      mainWindow && !mainWindow->isActionChecked(QStringLiteral("ActivateMapper"));
  const bool scalar =
      !mapperOff && m_headColorVbo.isCreated() && m_headHasColors && colorUploadSerial == ctxSerial;
  m_lastHeadUniformColor = !scalar;
  const QVornaDialogs::QVornaConfigureStudyDialog* dialog =
      mainWindow ? mainWindow->configureStudyDialog.data() : nullptr;
  m_lastPhiMin = links.navigator ? links.navigator->MinAmp : 0.0f;
  m_lastPhiMax = links.navigator ? links.navigator->MaxAmp : 1.0f;
  if (dialog)
    m_lastNColors = m_renderType == 1 ? dialog->nColorsSmooth : dialog->nColors;
  else
    m_lastNColors = m_renderType == 1 ? 1000 : 16;
  p.setUniformValue(litUniform("uModel"), m_model);
  // Normals need the inverse transpose of the upper 3 x 3 part, which normalMatrix gives; they
  // stay perpendicular to the surface under uneven scaling too.
  p.setUniformValue(litUniform("uNormalMatrix"), (m_view * m_model).normalMatrix());
  setMaterialUniforms(headMaterial, m_headMesh.color);
  p.setUniformValue(litUniform("uUseVertexColor"), 0);
  p.setUniformValue(litUniform("uUseFixedNormal"), 0);
  p.setUniformValue(litUniform("uUniformColor"),
                    QVector4D(m_headMesh.color[0], m_headMesh.color[1], m_headMesh.color[2], 1));
  p.setUniformValue(litUniform("uUseScalarField"), scalar ? 1 : 0);
  if (scalar) {
    p.setUniformValue(litUniform("uPhiMin"), m_lastPhiMin);
    p.setUniformValue(litUniform("uPhiMax"), m_lastPhiMax);
    p.setUniformValue(litUniform("uNColors"), m_lastNColors);
    const bool flip =
        mainWindow && mainWindow->actionFlipColorMap && mainWindow->actionFlipColorMap->isChecked();
    p.setUniformValue(litUniform("uFlipColormap"), flip ? 1 : 0);
    p.setUniformValue(litUniform("uPaletteIndex"), dialog ? m_colormap : 0);
    p.setUniformValue(litUniform("uRenderType"), m_renderType == 0 ? 0 : 1);
    p.setUniformValue(litUniform("uContourWidth"), 2.0f);
  }
  p.setUniformValue(litUniform("uTwoSided"), 1);
  // One vertex array per context, object, program and colour use.
  const quint64 key = (quint64(quint32(ctxSerial)) << 32) ^ (quint64(p.programId()) << 2) ^
                      (quint64(1) << 1) ^ quint64(scalar ? 1 : 0);
  // Bit 0 of the key tells map colours from the plain head, bit 1 is set, the program id starts at
  // bit 2 and the serial fills the upper half: serial 1, program 3 with map colours gives 15 in
  // the lower half and 1 in the upper. operator[] inserts a null pointer for a new key, and the
  // reference lets the new array go straight into the cache.
  QOpenGLVertexArrayObject*& vao = m_vaoCache[key];
  if (!vao) {
    vao = new QOpenGLVertexArrayObject;
    vao->create();
    vao->bind();
    m_headMesh.vbo.bind();
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, m_headMesh.strideBytes, nullptr);
    if (m_headMesh.hasNormals) {
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, m_headMesh.strideBytes,
                            reinterpret_cast<const void*>(qintptr(m_headMesh.normalOffsetBytes)));
    } else {
      glDisableVertexAttribArray(1);
    }
    // Attribute 2 is the one difference between the two cached arrays. The plain one leaves it
    // disabled, so it does not depend on the colour buffer having been filled.
    if (scalar) {
      m_headColorVbo.bind();
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    } else {
      glDisableVertexAttribArray(2);
    }
    m_headMesh.ebo.bind();
    vao->release();
    m_headMesh.vbo.release();
  }
  vao->bind();
  if (m_renderType >= 3)
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glDrawElements(GL_TRIANGLES, m_headMesh.indexCount, GL_UNSIGNED_INT, nullptr);
  // The polygon mode belongs to the context, so it is put back or the later layers and markers
  // would be drawn as wires too.
  if (m_renderType >= 3)
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  vao->release();
  p.setUniformValue(litUniform("uTwoSided"), 0);
}

void QVornaGLViewer::paintGL() {
  QElapsedTimer cpu;
  cpu.start();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear comes first, so a viewer that cannot draw yet shows plain white.
  if (!isRenderable() || !m_litReady)
    return;
  // The words under a head without a map stand in room of their own: the head above them.
  m_noteReserve = 0;
  // With height 800 and a note starting at row 700, 800 - 700 + 4 = 104 pixels are reserved. A
  // note starting at row 50 would ask for 754 and is held to 640, so a fifth of the height is left
  // for the head. cameraInput reads the result, so this precedes the camera.
  if (!m_offscreenRendering && mainWindow && !m_preparingMapping)
    if (const QRect box = noMapNoteBox(noMapNote()); !box.isEmpty())
      m_noteReserve = std::min(height() - box.top() + 2 + 2, height() * 4 / 5);
  const CameraMatrices camera = cameraModel(cameraInput());
  m_view = camera.view;
  m_projection = camera.projection;
  m_model.setToIdentity();
  // Painting over the last frame turned depth test and culling off; the map colours come first.
  glEnable(GL_DEPTH_TEST);
  // Lets something drawn later at the head's own depth pass, which GL's default comparison, less,
  // would reject.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  updateHeadColor();
  QOpenGLShaderProgram& p = *m_litProgram;
  p.bind();
  if (m_colormapTexture) {
    // Unit 0 has to agree with the 0 written to uColormap below.
    glActiveTexture(GL_TEXTURE0);
    m_colormapTexture->bind(0);
  }
  p.setUniformValue(litUniform("uColormap"), 0);
  p.setUniformValue(litUniform("uProj"), m_projection);
  p.setUniformValue(litUniform("uView"), m_view);
  p.setUniformValue(litUniform("uDebugMode"), 0);
  // Starting values for whatever uses the lit program in this frame; renderHead overrides the flip
  // and the width when it shows a map.
  p.setUniformValue(litUniform("uFlipColormap"), 0);
  p.setUniformValue(litUniform("uContourWidth"), 1.5f);
  // Light from behind the viewer, a little from above and the left.
  p.setUniformValue(litUniform("uLightDir"), QVector3D(-0.3f, 0.4f, 1.0f).normalized());
  p.setUniformValue(litUniform("uLightAmbient"), QVector3D(1, 1, 1) * m_ambientLight);
  p.setUniformValue(litUniform("uLightDiffuse"), QVector3D(1, 1, 1) * m_diffuseLight);
  // The flat projected map shows no highlight.
  p.setUniformValue(litUniform("uLightSpecular"),
                    QVector3D(1, 1, 1) * (m_planarProjection > 0.0f ? 0.0f : m_specularLight));
  renderHead();
  paintMapLayers();
  // The counts start from zero each frame, before the sensor draws below.
  m_sensorMarkersDrawn = m_sensorLabelsDrawn = 0;
  drawSensors();
  drawMEGSensors();
  if (m_colormapTexture)
    m_colormapTexture->release(0);
  p.release();
  paintMapOverlayTexts();
  // Time spent issuing the frame on the CPU; the GPU may still be working on it.
  m_paintCpuNs = cpu.nsecsElapsed();
}

// The drawn head: the model tables (the built-in head while no model file was read) or, in the
// projected view with a sensor set, their flat projection.
void QVornaGLViewer::resetHeadVertices() {
  // A reference to the shared tables, so a generated head is stored for all users of headModel().
  // Tables count as unread when every vertex is exactly zero, which holds for an empty table as
  // well.
  QVorna3dHelpers::HeadModelTables& model = QVorna3dHelpers::headModel();
  const auto unread = [](const QVorna3dHelpers::Float3& v) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
  };
  if (std::all_of(model.HeadVertices.begin(), model.HeadVertices.end(), unread))
    model = QVorna3dHelpers::generateHeadModel(QVorna3dHelpers::GeneratedModel::Head);
  if (m_planarProjection > 0.0f)
    scalpMaps.calcSpherifiedHeadMesh();
  // Without sensors there is no projection yet: the head stays as it is.
  const float planar = m_planarProjection;
  if (!scalpMaps.m_sensorsValid)
    m_planarProjection = 0.0f;
  scalpMaps.resetHeadVertices();
  // The value was lowered just for the reset above. Put back, it keeps cameraInput on the
  // orthographic view and lets a later reset project the head once sensors are there.
  m_planarProjection = planar;
  m_meshIndices.clear();
  m_meshIndices.reserve(model.HeadFaces.size() * 3);
  // Faces store 16-bit signed numbers. Going through uint16_t recovers indices above 32767: 40000
  // is held as -25536 and comes back as 40000, where a direct cast to unsigned would give a number
  // over four billion.
  for (const auto& face : model.HeadFaces)
    for (int16_t v : face)
      m_meshIndices.push_back(static_cast<unsigned>(static_cast<uint16_t>(v)));
  m_headColorsDirty = true;
  // Without a ready, current context the new tables just wait: createGLResources builds the
  // buffers from them when the viewer is initialised.
  if (isRenderable())
    buildHeadBuffers();
}

} // namespace QVornaDockWidgets
