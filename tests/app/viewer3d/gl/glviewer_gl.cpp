// The 3D viewer with a real GL context (Mesa under Xvfb): programs and buffers, context guards,
// the lit shader's colour mapping rendered into a small framebuffer, and the mapper's picture.
#include "analysis/analysisjobdispatcher.h"
#include "dialogs/importsignalsselection.h"
#include "docks/qvornamapper.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornacolormaps.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include "data/datatrace.h"
#include "formats/drimsheader.h"
#include "mapperwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutexLocker>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QWheelEvent>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <QtOpenGL/QOpenGLShaderProgram>
#include <QtOpenGL/QOpenGLTexture>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using QVornaDockWidgets::GLMeshBuffers;
using QVornaDockWidgets::QVornaGLViewer;

QStringList& glMessages() {
  static QStringList messages;
  return messages;
}

void collectMessages(QtMsgType, const QMessageLogContext&, const QString& message) {
  glMessages() << message;
}

// A shown mapper of 800 x 600 whose viewer has drawn once.
class GLViewer : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    mapper = std::make_unique<QVornaDockWidgets::QVornaMapper>();
    mapper->resize(800, 600);
    mapper->show();
    viewer = mapper->glViewer;
    ASSERT_TRUE(vornaTest::waitForGLContext(*viewer)) << "no GL context";
  }
  QImage picture() {
    EXPECT_TRUE(vornaTest::waitForFrame(*viewer));
    return viewer->grabFramebuffer();
  }
  std::unique_ptr<QVornaDockWidgets::QVornaMapper> mapper;
  QVornaGLViewer* viewer = nullptr;
};

TEST_F(GLViewer, ProgramsLinkAndTheHeadIsUploaded) {
  EXPECT_TRUE(viewer->m_litReady);
  EXPECT_TRUE(viewer->m_unlitReady);
  EXPECT_NE(viewer->m_textProgram, nullptr);
  EXPECT_EQ(viewer->ctxSerial, 1);
  EXPECT_TRUE(viewer->context()->format().profile() == QSurfaceFormat::CoreProfile ||
              viewer->context()->format().version() >= qMakePair(3, 2))
      << viewer->contextDescription().toStdString();
  viewer->makeCurrent();
  viewer->m_headMesh.vbo.bind();
  EXPECT_EQ(viewer->m_headMesh.vbo.size(), 16002 * 24);
  viewer->m_headMesh.vbo.release();
  viewer->m_headMesh.vao.bind();
  EXPECT_EQ(viewer->m_headMesh.ebo.size(), 96000 * 4);
  viewer->m_headMesh.vao.release();
  EXPECT_EQ(viewer->m_headMesh.indexCount, 96000);
  EXPECT_TRUE(viewer->isRenderable());
  viewer->doneCurrent();
  // Not renderable while another context is current.
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext other;
  ASSERT_TRUE(other.create());
  ASSERT_TRUE(other.makeCurrent(&surface));
  EXPECT_FALSE(viewer->isRenderable());
  other.doneCurrent();
}

TEST_F(GLViewer, ResourcesSurviveTwoReloadCycles) {
  glMessages().clear();
  const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
  viewer->reloadGLResources();
  viewer->reloadGLResources();
  const QImage image = picture();
  qInstallMessageHandler(previous);
  EXPECT_TRUE(glMessages().filter(QStringLiteral("[GL]")).isEmpty())
      << glMessages().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(viewer->m_litReady);
  EXPECT_NE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
}

TEST_F(GLViewer, BoundFramebufferSurvivesMakeCurrentWhileExporting) {
  viewer->makeCurrent();
  QOpenGLFramebufferObject fbo(8, 8);
  fbo.bind();
  viewer->m_offscreenRendering = true;
  viewer->makeCurrentKeepFramebuffer();
  GLint bound = 0;
  viewer->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(GLuint(bound), fbo.handle());
  viewer->m_offscreenRendering = false;
  fbo.release();
  viewer->doneCurrent();
}

TEST_F(GLViewer, ANewContextRaisesTheSerialAndRebuilds) {
  // Moving the viewer into another window gives it a new context.
  QWidget other;
  other.resize(300, 300);
  viewer->setParent(&other);
  other.show();
  viewer->show();
  QElapsedTimer clock;
  clock.start();
  while (viewer->ctxSerial < 2 && clock.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(viewer->ctxSerial, 2);
  EXPECT_TRUE(viewer->m_glReady);
  EXPECT_TRUE(viewer->m_litReady);
  viewer->setParent(mapper.get());
}

TEST_F(GLViewer, ColourTextureHoldsTheTableAsBytes) {
  viewer->makeCurrent();
  ASSERT_NE(viewer->m_colormapTexture, nullptr);
  EXPECT_EQ(viewer->m_colormapTexture->width(), 8000);
  std::vector<unsigned char> bytes(24000 + 16, 0xAB);
  viewer->m_colormapTexture->bind(0);
  viewer->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  viewer->glGetTexImage(GL_TEXTURE_1D, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
  viewer->m_colormapTexture->release(0);
  viewer->doneCurrent();
  EXPECT_EQ(bytes[24000], 0xAB); // nothing beyond 24000 bytes
  int differing = 0;
  for (int map = 0; map < 8; ++map)
    for (int i = 0; i < 1000; ++i) {
      const auto rgb = QVornaPlot::colormapEntry(map, i);
      for (int c = 0; c < 3; ++c)
        differing += bytes[size_t((map * 1000 + i) * 3 + c)] !=
                     static_cast<unsigned char>(rgb[size_t(c)] * 255.0f);
    }
  EXPECT_EQ(differing, 0);
}

// While an export renders, the setters change their values but schedule no repaint.
TEST_F(GLViewer, ExportingSettersScheduleNoRepaint) {
  int frames = 0;
  const auto counting =
      QObject::connect(viewer, &QOpenGLWidget::frameSwapped, [&frames] { ++frames; });
  // Every repaint requested so far is delivered: a scheduled one is a posted update request.
  const auto deliverRepaints = [] {
    for (int round = 0; round < 3; ++round) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  };
  // The set-up's own repaints first: shown once the window's first frame is.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mapper.get()));
  ASSERT_TRUE(vornaTest::waitForFrame(*viewer));
  deliverRepaints();
  frames = 0;
  viewer->m_offscreenRendering = true;
  viewer->setAmbientLight(0.4);
  viewer->OnCameraThetaSpin(30);
  viewer->OnCameraZoomSpin(4);
  deliverRepaints();
  EXPECT_EQ(frames, 0);
  EXPECT_FLOAT_EQ(viewer->m_ambientLight, 0.4f);
  viewer->m_offscreenRendering = false;
  viewer->setAmbientLight(0.2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frames > 0; }, 30000));
  QObject::disconnect(counting);
}

// The head draws in its material colour until colours were uploaded in this very context; each
// (context, object, program, colour use) gets one vertex array; without navigator or study
// dialog the range is 0 .. 1 and the band count 16 (1000 for smooth transitions).
TEST_F(GLViewer, HeadColoursCountOnlyFromThisContext) {
  const QImage plain = picture();
  EXPECT_TRUE(viewer->m_lastHeadUniformColor);
  EXPECT_EQ(viewer->m_vaoCache.size(), 1);
  viewer->makeCurrent();
  std::vector<float> colours(size_t(16002) * 4, 0.0f);
  for (size_t v = 0; v < 16002; ++v) {
    colours[v * 4] = float(v % 100) / 100.0f; // phi
    colours[v * 4 + 1] = 1.0f;                // weight
  }
  if (!viewer->m_headColorVbo.isCreated())
    viewer->m_headColorVbo.create();
  viewer->m_headColorVbo.bind();
  viewer->m_headColorVbo.allocate(colours.data(), int(colours.size() * sizeof(float)));
  viewer->m_headColorVbo.release();
  viewer->doneCurrent();
  viewer->m_headHasColors = true;
  viewer->colorUploadSerial = viewer->ctxSerial - 1; // an upload of an earlier context
  const QImage stale = picture();
  EXPECT_TRUE(viewer->m_lastHeadUniformColor);
  EXPECT_EQ(stale, plain);
  viewer->colorUploadSerial = viewer->ctxSerial;
  const QImage coloured = picture();
  EXPECT_FALSE(viewer->m_lastHeadUniformColor);
  EXPECT_NE(coloured, plain);
  EXPECT_EQ(viewer->m_vaoCache.size(), 2);
  EXPECT_EQ(viewer->m_lastPhiMin, 0.0f);
  EXPECT_EQ(viewer->m_lastPhiMax, 1.0f);
  EXPECT_EQ(viewer->m_lastNColors, 16);
  viewer->m_renderType = 1;
  picture();
  EXPECT_EQ(viewer->m_lastNColors, 1000);
  EXPECT_EQ(viewer->m_vaoCache.size(), 2);
  viewer->m_renderType = 0;
  viewer->m_headHasColors = false;
}

// Draws a full-screen quad of constant (phi, w) with the lit program into a small framebuffer,
// with the light reduced to its ambient part so the base colour shows unchanged.
class ColourMapping : public GLViewer {
protected:
  QColor shade(float phi, float w, const std::function<void(QOpenGLShaderProgram&)>& uniforms) {
    const std::array<float, 4> c = shadeExactly(phi, w, uniforms);
    return QColor(int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)),
                  int(std::lround(c[2] * 255)));
  }
  // The same into a float framebuffer: the colour as the program computed it.
  std::array<float, 4> shadeExactly(float phi, float w,
                                    const std::function<void(QOpenGLShaderProgram&)>& uniforms) {
    viewer->makeCurrent();
    QOpenGLFramebufferObject fbo(4, 4, QOpenGLFramebufferObject::NoAttachment, GL_TEXTURE_2D,
                                 GL_RGBA32F);
    fbo.bind();
    viewer->glViewport(0, 0, 4, 4);
    viewer->glDisable(GL_DEPTH_TEST);
    viewer->glDisable(GL_CULL_FACE);
    QOpenGLShaderProgram& p = *viewer->m_litProgram;
    p.bind();
    viewer->m_colormapTexture->bind(0);
    p.setUniformValue("uColormap", 0);
    p.setUniformValue("uProj", QMatrix4x4());
    p.setUniformValue("uView", QMatrix4x4());
    p.setUniformValue("uModel", QMatrix4x4());
    p.setUniformValue("uNormalMatrix", QMatrix3x3());
    p.setUniformValue("uUseFixedNormal", 1);
    p.setUniformValue("uFixedNormal", QVector3D(0, 0, 1));
    p.setUniformValue("uLightDir", QVector3D(0, 0, 1));
    p.setUniformValue("uLightAmbient", QVector3D(1, 1, 1));
    p.setUniformValue("uLightDiffuse", QVector3D(0, 0, 0));
    p.setUniformValue("uLightSpecular", QVector3D(0, 0, 0));
    p.setUniformValue("uAlpha", 1.0f);
    p.setUniformValue("uUseScalarField", 1);
    p.setUniformValue("uFlipColormap", 0);
    p.setUniformValue("uRenderType", 1);
    p.setUniformValue("uContourWidth", 0.0f);
    p.setUniformValue("uPaletteIndex", 0);
    p.setUniformValue("uPhiMin", 0.0f);
    p.setUniformValue("uPhiMax", 1.0f);
    p.setUniformValue("uNColors", 1000);
    p.setUniformValue("uDiffuse", QVector3D(0.25f, 0.5f, 0.75f));
    uniforms(p);
    const float quad[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};
    QOpenGLVertexArrayObject vao;
    vao.create();
    vao.bind();
    QOpenGLBuffer vbo;
    vbo.create();
    vbo.bind();
    vbo.allocate(quad, sizeof quad);
    viewer->glEnableVertexAttribArray(0);
    viewer->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    viewer->glDisableVertexAttribArray(1);
    viewer->glDisableVertexAttribArray(2);
    viewer->context()->functions()->glVertexAttrib4f(2, phi, w, 0, 0);
    viewer->glDrawArrays(GL_TRIANGLES, 0, 6);
    vao.release();
    p.release();
    std::array<float, 4> colour{};
    viewer->glReadPixels(2, 2, 1, 1, GL_RGBA, GL_FLOAT, colour.data());
    fbo.release();
    vbo.destroy();
    vao.destroy();
    viewer->glEnable(GL_DEPTH_TEST);
    viewer->doneCurrent();
    return colour;
  }
  static QColor entry(int map, int index) {
    const auto rgb = QVornaPlot::colormapEntry(map, index);
    return QColor(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255));
  }
  static bool near(const QColor& a, const QColor& b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
  }
};

TEST_F(ColourMapping, BandsPalettesAndWeights) {
  // One band: its centre, the middle of the palette.
  EXPECT_TRUE(
      near(shade(0.1f, 1, [](QOpenGLShaderProgram& p) { p.setUniformValue("uNColors", 1); }),
           entry(0, 500)));
  // Equal limits: the middle of the palette, not a division by zero.
  const QColor equal = shade(0.3f, 1, [](QOpenGLShaderProgram& p) {
    p.setUniformValue("uPhiMin", 0.3f);
    p.setUniformValue("uPhiMax", 0.3f);
    p.setUniformValue("uNColors", 16);
  });
  EXPECT_TRUE(near(equal, entry(0, 500)) || near(equal, entry(0, 531)))
      << equal.name().toStdString();
  // t = 1 falls into the last band.
  EXPECT_TRUE(near(shade(1, 1, [](QOpenGLShaderProgram& p) { p.setUniformValue("uNColors", 4); }),
                   entry(0, 875)));
  // Palette 7 stays inside its block at both ends.
  for (float phi : {0.0f, 1.0f}) {
    const QColor c =
        shade(phi, 1, [](QOpenGLShaderProgram& p) { p.setUniformValue("uPaletteIndex", 7); });
    EXPECT_TRUE(near(c, entry(7, phi == 0 ? 0 : 999)) || near(c, entry(7, phi == 0 ? 1 : 998)))
        << phi << " " << c.name().toStdString();
  }
  // Weight 0 shows the material colour, weight 1 the palette.
  EXPECT_TRUE(near(shade(0.5f, 0, [](QOpenGLShaderProgram&) {}), QColor(64, 128, 191)));
  EXPECT_TRUE(near(shade(0.25f, 1, [](QOpenGLShaderProgram&) {}), entry(0, 250)));
}

// Areas with contour: on a band edge (phi 0.25 of four bands over 0 .. 1, no slope) the colour
// is darkened to 55 %; a weight of 0.01 or less shows no edge, just above it does.
TEST_F(ColourMapping, BandEdgesAreDarkenedWhereTheMapShows) {
  const auto contours = [](QOpenGLShaderProgram& p) {
    p.setUniformValue("uNColors", 4);
    p.setUniformValue("uRenderType", 0);
    p.setUniformValue("uContourWidth", 2.0f);
    p.setUniformValue("uDiffuse", QVector3D(1, 1, 1));
  };
  const auto areas = [&](QOpenGLShaderProgram& p) {
    contours(p);
    p.setUniformValue("uRenderType", 2);
  };
  const std::array<float, 4> plain = shadeExactly(0.25f, 1, areas);
  const std::array<float, 4> edge = shadeExactly(0.25f, 1, contours);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(edge[size_t(c)], 0.55f * plain[size_t(c)], 1e-5) << c;
  EXPECT_GT(plain[1], 0.5f); // band 1 of Jet: green enough to see the difference
  // Inside a band nothing changes.
  const std::array<float, 4> inside = shadeExactly(0.3f, 1, contours);
  const std::array<float, 4> insideAreas = shadeExactly(0.3f, 1, areas);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(inside[size_t(c)], insideAreas[size_t(c)], 1e-6) << c;
  // Covered skin (w <= 0.01) keeps the mix of material and palette without the edge.
  for (float w : {0.01f, 0.005f}) {
    const std::array<float, 4> covered = shadeExactly(0.25f, w, contours);
    const std::array<float, 4> coveredAreas = shadeExactly(0.25f, w, areas);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(covered[size_t(c)], coveredAreas[size_t(c)], 1e-6) << w << " " << c;
  }
  const std::array<float, 4> shown = shadeExactly(0.25f, 0.02f, contours);
  const std::array<float, 4> shownAreas = shadeExactly(0.25f, 0.02f, areas);
  EXPECT_LT(shown[1], shownAreas[1] - 1e-4);
}

// The fiducial marker: the octahedron of radius 0.00695 with the face normals attached one to
// one to its six vertices, 24 indices, red.
TEST_F(GLViewer, FiducialMarkerIsTheListedOctahedron) {
  GLMeshBuffers& mesh = viewer->m_fiducialMesh;
  EXPECT_EQ(mesh.indexCount, 24);
  EXPECT_EQ(mesh.builtForSerial, viewer->ctxSerial);
  EXPECT_EQ(mesh.strideBytes, 24);
  EXPECT_EQ(mesh.normalOffsetBytes, 12);
  EXPECT_TRUE(mesh.hasNormals);
  EXPECT_EQ(QVector3D(mesh.color[0], mesh.color[1], mesh.color[2]), QVector3D(1, 0, 0));
  viewer->makeCurrent();
  float vertices[36] = {};
  unsigned indices[24] = {};
  mesh.vbo.bind();
  EXPECT_EQ(mesh.vbo.size(), 144);
  mesh.vbo.read(0, vertices, int(sizeof vertices));
  mesh.vbo.release();
  mesh.vao.bind();
  EXPECT_EQ(mesh.ebo.size(), 96);
  mesh.ebo.read(0, indices, int(sizeof indices));
  mesh.vao.release();
  viewer->doneCurrent();
  const float r = 0.00695f, a = 0.57735f;
  const float want[36] = {0, 0,  r, -a, a, a, 0, r, 0, -a, -a, a,  -r, 0, 0,  a,  -a, a,
                          0, -r, 0, a,  a, a, r, 0, 0, -a, a,  -a, 0,  0, -r, -a, -a, -a};
  for (int i = 0; i < 36; ++i)
    EXPECT_FLOAT_EQ(vertices[i], want[i]) << i;
  const unsigned faces[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1,
                              5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(indices[i], faces[i]) << i;
}

TEST_F(GLViewer, MapperShowsTheShadedHeadAndTurnsIt) {
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  const QImage left = picture();
  left.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/mapper_left.png"));
  ASSERT_FALSE(left.isNull());
  const int w = left.width(), h = left.height();
  // Without a main window the zoom slot's last value (10) frames the whole head.
  const QColor centre = left.pixelColor(w / 2, h / 2);
  EXPECT_NE(centre, QColor(Qt::white));
  // Shaded, not flat: the lit side is brighter than the rim.
  int darkest = 255, brightest = 0;
  for (int x = 0; x < w; x += 4) {
    const QColor c = left.pixelColor(x, h / 2);
    if (c == QColor(Qt::white))
      continue;
    darkest = std::min(darkest, c.value());
    brightest = std::max(brightest, c.value());
  }
  EXPECT_GT(brightest - darkest, 15);
  viewer->setFrontView();
  const QImage front = picture();
  front.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/mapper_front.png"));
  EXPECT_NE(front, left);
}

// The program's window: the mapper dock shows the default head from the left, and the main
// window's "Front view" turns it.
TEST(GLViewerInWindow, MapperDockShowsTheHeadAndFollowsThePresets) {
  auto window = vornaTest::mainWindow();
  QVornaGLViewer* viewer = vornaTest::showFloatingMapper(*window);
  ASSERT_NE(viewer, nullptr) << "no GL context";
  QDockWidget* dock = window->mapperDock;
  dock->raise();
  ASSERT_TRUE(vornaTest::waitForFrame(*viewer));
  EXPECT_EQ(viewer->size(), QSize(800, 600));
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  const QImage left = viewer->grabFramebuffer();
  left.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/mapper_window_left.png"));
  dock->grab().save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/mapper_dock_left.png"));
  const int w = left.width(), h = left.height();
  EXPECT_EQ(left.pixelColor(3, 3), QColor(Qt::white));
  EXPECT_NE(left.pixelColor(w / 2, h / 2), QColor(Qt::white));
  // Centred: the head's extent along the middle row is symmetric within a few pixels.
  int first = -1, last = -1;
  for (int x = 0; x < w; ++x)
    if (left.pixelColor(x, h / 2) != QColor(Qt::white)) {
      if (first < 0)
        first = x;
      last = x;
    }
  EXPECT_NEAR(first + last, w - 1, 6);
  window->actionFrontView->setEnabled(true);
  window->actionFrontView->trigger();
  ASSERT_TRUE(vornaTest::waitForFrame(*viewer));
  const QImage front = viewer->grabFramebuffer();
  front.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/mapper_window_front.png"));
  dock->grab().save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/mapper_dock_front.png"));
  EXPECT_EQ(window->cameraPhiSpin->value(), 90);
  EXPECT_NE(front, left);
}

// As the user meets it: the mapper docked in the program's window with averages shown. A left
// drag over the head, delivered by the window to whatever lies under the pointer, turns it; the
// wheel zooms. The viewer takes no mouse while it is disabled, so the shown data must enable it.
TEST(GLViewerInWindow, DockedHeadTurnsOnADragAndZoomsOnTheWheel) {
  auto window = vornaTest::mainWindow();
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  window->resize(1400, 1000);
  window->show();
  QDockWidget* dock = window->mapperDock;
  ASSERT_NE(dock, nullptr);
  dock->show();
  ASSERT_FALSE(dock->isFloating());
  auto* ds = new vornaData::vornaDataSet();
  auto* trace = new vornaData::vornaDataTrace();
  trace->Name = vornaIo::vornaString("E1");
  trace->SampleRate = 500.0;
  trace->Data = arma::Col<double>(500, arma::fill::zeros);
  trace->DataCalc = trace->Data;
  ds->dataTraces.push_back(trace);
  ds->traceRoles.push_back(0);
  ds->drimsHeader = new vornaFileTypes::vornaDrimsHeader();
  window->doc->dataSets.append(ds);
  window->doc->importSelections.append(new ImportSignalsSelection());
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    window->analysisJobs.jobs.push_back(window->jobDispatcher->newJob());
    window->analysisJobs.jobFiles << QStringLiteral("s01.at");
    window->analysisJobs.jobsStarted = 1;
  }
  window->OnAnalysisThreadFinished();
  window->jobDispatcher->postponedAnalysisTimer().stop();

  QVornaGLViewer* viewer = window->glViewer;
  ASSERT_TRUE(vornaTest::waitForGLContext(*viewer)) << "no GL context";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(vornaTest::waitForFrame(*viewer));
  ASSERT_TRUE(viewer->isVisible());
  ASSERT_GE(viewer->width(), 100);
  ASSERT_GE(viewer->height(), 100);
  EXPECT_TRUE(viewer->isEnabled());
  // Nothing covers the head where the user points.
  QWindow* handle = window->windowHandle();
  ASSERT_NE(handle, nullptr);
  const QPoint centre = viewer->mapTo(window.get(), viewer->rect().center());
  EXPECT_EQ(window->childAt(centre), viewer);

  const QImage before = viewer->grabFramebuffer();
  const QQuaternion start = viewer->m_cameraOrientation;
  QTest::mousePress(handle, Qt::LeftButton, {}, centre);
  for (int step = 1; step <= 8; ++step)
    QTest::mouseMove(handle, centre + QPoint(10 * step, 3 * step));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, centre + QPoint(80, 24));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer->m_dragging; }, 30000));
  EXPECT_EQ(viewer->m_cameraMode, 1);
  EXPECT_FALSE(qFuzzyCompare(viewer->m_cameraOrientation, start));
  const QImage turned = viewer->grabFramebuffer();
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  turned.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/mapper_docked_turned.png"));
  EXPECT_NE(turned, before);

  // One wheel step away from the user, through the window as well, brings the head a tenth
  // closer (the zoom value is the camera's distance).
  const double zoom = window->cameraZoomSpin->value();
  const QPoint global = viewer->mapToGlobal(viewer->rect().center());
  QWheelEvent wheel(QPointF(centre), QPointF(global), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(handle, &wheel);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return std::abs(window->cameraZoomSpin->value() - zoom / 1.1) < 0.01; }, 30000));
  EXPECT_NEAR(window->cameraZoomSpin->value(), zoom / 1.1, 0.01);
  EXPECT_NE(viewer->grabFramebuffer(), turned);
}

} // namespace
