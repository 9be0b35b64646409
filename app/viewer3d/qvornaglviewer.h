#pragma once
// The 3D viewer of scalp maps: an OpenGL 3.2 core widget that draws the lit head model with the
// camera of the main window's camera tool bar, its presets, the wheel zoom and the flat projected
// view. The mapping state the main window hands over is kept here too; the operations that need
// the mapping maths still record their calls in `operations`.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QMatrix4x4>
#include <QtGui/QPen>
#include <QtGui/QQuaternion>
#include <QtGui/QVector3D>
#include <QtOpenGL/QOpenGLBuffer>
#include <QtOpenGL/QOpenGLFunctions_3_2_Core>
#include <QtOpenGL/QOpenGLVertexArrayObject>
#include <QtOpenGLWidgets/QOpenGLWidget>

#include <armadillo>
#include <memory>

#include "viewer3d/legendpicture.h"
#include "viewer3d/mapcolouring.h"
#include "viewer3d/maplegend.h"
#include "viewer3d/scalpmapping.h"

#include <vector>

class QGraphicsTextItem;
class QMenu;
class QOpenGLShaderProgram;
class QOpenGLTexture;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace QVornaMainWindow {
class QVornaMain;
}

namespace QVornaWidgets {
class QVornaWidgetAction;
}

namespace QVorna3dHelpers {
struct SensorBatches;
}

namespace QVornaDockWidgets {

class QVornaMapper;

// One drawable mesh on the GPU.
struct GLMeshBuffers {
  QOpenGLVertexArrayObject vao;
  QOpenGLBuffer vbo{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer ebo{QOpenGLBuffer::IndexBuffer};
  int indexCount = 0;
  int builtForSerial = 0; // the context serial the attribute layout was recorded in
  float color[3] = {1.0f, 1.0f, 1.0f};
  bool hasNormals = false;
  int strideBytes = 12;
  int normalOffsetBytes = 0;
  // Destroys the GL objects; needs the owning context current.
  void reset();
};

// A surface for the lit program.
struct LitMaterial {
  float ambient[3];
  float diffuse[3];
  float specular[3];
  float unused[3];
  float alpha;
  float shininess;
};

// What the camera depends on, and the matrices it gives.
struct CameraInput {
  bool projected = false;
  int width = 1;
  int height = 1;
  double zoom = 1.0;          // the zoom spin value
  double baseDistance = 0.38; // eye distance before the zoom factor
  double orthoScale = 1.0;    // half-height factor of the projected view
  double fieldOfView = 0.0;   // degrees; (0, 90] is used as set, anything else gives 4.8
  double theta = 90.0;        // polar angle from +z, degrees
  double phi = 0.0;           // azimuth from +x towards +y, degrees
  int mode = 0;               // 0 angles, 1 free orientation
  QQuaternion orientation;    // mode 1
  int forwardAxis = 2;        // axis codes 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z
  int upAxis = 4;
  QVector3D center; // look-at target
  // Pixels at the bottom kept free of the scene (the words under a head without a map): the
  // frame is drawn into the band above them, the head made smaller with it.
  int reserveBottom = 0;
};
struct CameraMatrices {
  QMatrix4x4 view;
  QMatrix4x4 projection;
  QVector3D eye;
  QVector3D up;
  float perspectiveAngle = 0.0f; // degrees; 0 for the orthographic projection
};
// The one camera model of the frame and of picking.
CameraMatrices cameraModel(const CameraInput& in);

class QVornaGLViewer : public QOpenGLWidget, public QOpenGLFunctions_3_2_Core {
  Q_OBJECT

public:
  explicit QVornaGLViewer(QWidget* parent = nullptr);
  ~QVornaGLViewer() override;
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  // The head surface's material under white light (its colour is the cover colour), one for
  // every viewer of the program: the study dialog's material spins change the shine of all heads.
  static LitMaterial headMaterial;

  virtual void reservedHook() {}
  virtual QString helpText() const;

  // False on platforms whose windows cannot compose an OpenGL widget (the headless one of the
  // tests): there a window holding the viewer would crash on its first flush, so the viewer
  // must stay out of every shown widget tree.
  static bool platformCanShowGL();

  // Sets the checks the context menus start with and has the menus built from the main window's
  // actions (needs mainWindow) when the study dialog is built or on their first show.
  void createContextMenus();
  // The context menus built now where they are not yet (their first show does this): it builds
  // the study dialog where that is not built either.
  void prepareContextMenus();
  // Drops the sensor configuration and the computed maps, the head's colours with them.
  void clearMappingState();
  // Legacy display lists do not exist on the core profile: only the count is cleared.
  void deleteDisplayLists();

  QPointer<QVornaMapper> mapper;
  // Cleared while the main window resets or closes: the viewer's slots reach the window through
  // it and must not run then.
  QPointer<QVornaMainWindow::QVornaMain> mainWindow;
  QList<QMenu*> contextMenus; // owned through this widget
  QString sensorFilePath;     // ".vcfg" or ".qvcfg" names its format
  int sensorCount = 0;
  int displayLists = 0;

  // Camera presets.
  void setRightView();
  void setFrontView();
  void setLeftView();
  void setBackView();
  void setTopView();
  void setBottomView();
  void setCameraAngles(double theta, double phi);
  void setProjectedView(bool on);
  // Only the viewport: the frame's projection comes from the camera model.
  void updateProjection(int width, int height);
  // The head's vertices as drawn, in widget pixels (what the legend must keep clear of).
  std::vector<QPointF> headOnScreen() const;
  void computeViewMatrices(QMatrix4x4& view, QMatrix4x4& projection) const;
  CameraInput cameraInput() const;
  // A pixel of the widget on the unit trackball sphere (length 1).
  QVector3D mapToTrackball(const QPoint& pixel) const;

  // Operations of the mapping maths, recorded by name until they exist.
  // Marks the head vertices covered by sensor distance and by sensors outside the groups.
  // The mapping steps forward to scalpMaps (and are recorded in `operations` too).
  void updateHeadCover();
  void prepareMapping();
  void interpolateScalpPotential();
  void readHeadModel(const QString& path);
  void writeHeadModel(const QString& path);
  void loadHeadModel(const QString& path);
  // Reads only the vertices of a model file into the sensor model's table, then has the study
  // dialog reset the coefficients and rebuilds the head buffers; a file that cannot be read
  // shows the read warning and changes nothing.
  void readHeadModelVertices(const QString& path);
  // Empties the coefficient folders (installed files kept), then re-derives the spherified
  // mesh, the drawn vertices and the sensor vertices and repaints.
  void deleteCoefficientFiles();
  QStringList operations;
  bool m_preparingMapping = false;
  bool interpolationRequested = false;
  bool m_legendDirty = false;
  bool m_headColorsDirty = false; // the next paint recomputes and uploads the head colours
  bool mappingActive = false;     // moving the time point updates the map
  // Per data set: the maps at the head vertices, the maps back at the sensors and the spline
  // coefficients they came from.
  QList<arma::mat> CorticalMapList;
  QList<arma::mat> sensorMapList;
  QList<arma::mat> splineCoefficientList;
  // Read by the sensor groups: Cartesian sensor positions (one row per sensor: x, y, z on the
  // 0.092 m head sphere), the cosines of the angles between sensors, and the per-data-set maps
  // at the sensors (sensors x intervals) under the name the rendering will give them.
  arma::mat m_sensorPositions;
  arma::mat m_invCosPhi;
  QList<arma::mat>& m_sensorMapList = sensorMapList;
  // Gives the three per-data-set lists count entries (new ones empty), or empties them.
  void resizeDataSetLists(int count);
  void clearDataSetLists();
  // Raised while the EEG view refreshes the baseline: no interpolation runs in between.
  bool interpolationSuspended = false;
  // The map at chosen samples instead of at an interval: the navigator's cursor (one sample) or
  // a time selection in the EEG view (the mean of its samples), 1-based and inclusive.
  struct SampleSpan {
    int first = 0;
    int last = 0;
    bool isSet() const { return first >= 1 && last >= first; }
  };
  SampleSpan m_sampleSpan;
  bool showsSamples() const { return m_sampleSpan.isSet(); }
  // Maps samples first .. last (either order) of every data set from now on, at once while the
  // mapper is active; wavelet data keep their interval maps.
  void showSamples(int first, int last);
  // The span alone, mapped by the next interpolation; false (nothing changed) where showSamples
  // would not map it or the first data set holds no samples.
  bool chooseSamples(int first, int last);
  // Back to the maps of the intervals, at the interval manager's current one.
  void showIntervalMaps();
  // What the span maps: per data set one column, each trace's mean over the span's samples of
  // the values its view matrix averages (the baseline-corrected ones).
  QList<arma::mat> sampleSpanViews() const;
  // Takes the sensor set of the shown data: angles (one row per sensor, columns theta and phi),
  // their count, the angle columns used and the configuration file (".vcfg" or ".qvcfg").
  void setSensorConfiguration(const arma::mat& angles, int count, int columns, const QString& path);
  // Positions edited in the sensor configuration editor: theta, phi, radius per sensor.
  void setSensorPositions(const arma::mat& positions);
  // The maths and working data of the scalp maps.
  QVorna3dHelpers::ScalpMapping scalpMaps;
  // Value range of the current data set's sensor maps (5 % margin), for the grouper's
  // amplitude bounds.
  double amplitudeLow = 0.0, amplitudeHigh = 0.0;
  arma::mat sensorAngles;
  // The mapping state lives in scalpMaps; these name it as the drawing code and the main window
  // know it (one state, no copies): a sensor set was taken over, the sensor-to-vertex map and
  // the two lead fields (emptied, they are read from their cache files or computed again).
  bool& m_sensorsValid = scalpMaps.m_sensorsValid;
  std::vector<QVorna3dHelpers::SensorVertexRecord>& m_sensorVertexList =
      scalpMaps.m_sensorVertexList;
  arma::mat& m_inverseLeadfield = scalpMaps.m_inverseLeadfield;
  arma::mat& m_vertexLeadfield = scalpMaps.m_vertexLeadfield;
  // The subject's fiducial marker (blue, flat-shaded) and head-surface point buffers, rebuilt
  // at the end of an MEG geometry import (recorded in `operations`); no GL call before the
  // first initializeGL.
  void createSubjectFiducialBuffers();
  void createSurfacePointBuffers();
  // The drawn head (the model or its flat projection) and the projected-view blend.
  std::vector<QVorna3dHelpers::Float3>& m_meshVertices = scalpMaps.m_meshVertices;
  std::vector<QVorna3dHelpers::Float3>& m_meshNormals = scalpMaps.m_meshNormals;
  float& m_planarProjection = scalpMaps.m_planarProjection;

  // --- Snapshots, picture series and their legend picture -----------------------------------
  // The reduced frame of offscreen pictures (head, markers, contour lines; no background,
  // overlays or text) into the bound framebuffer.
  void drawSnapshotScene(const QMatrix4x4& projection, const QMatrix4x4& view, bool useColors);
  // The scene at size on a transparent background, upright; null when it cannot be drawn. With
  // fillWithHead the head fills the picture (a tile of a series) instead of the view's framing,
  // below a free strip of captionReserve (a fraction of the height) for the tile's caption.
  QImage renderTransparentSnapshot(const QSize& size, bool fillWithHead = false,
                                   float captionReserve = 0.0f);
  // The camera of a picture of `size` (its own aspect, not the viewer's) with the head filling
  // 92 % of it below a caption strip of captionReserve: the projection, and the view in *view.
  QMatrix4x4 pictureProjection(const QSize& size, float captionReserve, QMatrix4x4* view) const;
  // Fills the 3D view with the map on show when it is shown empty or shows an earlier map
  // (nothing to do otherwise); a view with no map to show says how to get one.
  void drawOnEmptyView();
  // The same also while the view is not shown (a snapshot of it): true when the view then shows
  // the map on show.
  bool drawMapOnView(bool evenHidden);
  // Why there is no map to show, as the views tell the user (how to get one); empty when the
  // map on show is there.
  QString noMapNote() const;
  // Where the words of noMapNote stand in the frame (widget pixels), as they are painted along
  // its bottom edge; empty without them.
  QRect noMapNoteBox(const QString& note);
  // The room those words take at the bottom of the last frame, which the head is kept out of.
  int m_noteReserve = 0;
  // What the picture of the map on show depends on (data set, samples or interval, latency,
  // amplitude range, colours; a series of every interval not on the interval or the cursor): a
  // picture drawn under another key shows an earlier map.
  QString mapOnShowKey(bool series) const;
  // The map on show changed: a 3D view showing it is drawn again (now when shown, else when it
  // is shown next), once however many changes come before the event loop runs.
  void refreshViewOfMapOnShow();
  bool m_viewRefreshPending = false;
  // After a workspace was read: the head and legend in the restored palette, the 3D view drawn.
  void showRestoredDisplay();
  // The view as shown, written under an automatic name or one chosen in the save dialog.
  void saveSnapshot();
  // One picture per interval (and data set) tiled on the 3D view; graph types 0..7.
  void renderGraphPictures(unsigned graphType);
  // The series' colour legend: bar, value captions and title on white.
  // scale: device pixels per picture unit (the picture keeps w x h device-independent pixels).
  QPixmap renderLegendPixmap(int w, int h, bool vertical, double scale = 1.0);
  QVorna3dHelpers::LegendPictureInput legendPictureInput() const;
  // Deletes the snapshot framebuffer with the context current (it outlives no context).
  struct SnapshotFramebuffer {
    QVornaGLViewer* owner = nullptr;
    QOpenGLFramebufferObject* fbo = nullptr;
    int serial = 0;                    // the context serial it was made in
    QOpenGLContext* context = nullptr; // and that context
    int creations = 0;
    ~SnapshotFramebuffer();
  };
  SnapshotFramebuffer m_snapFbo{this};
  int m_dataSetsRowMajor = 0;
  int m_timingRowMajor = 1;
  QString lastSnapshotPath; // the file the last snapshot was written to
  // --- end of snapshots, picture series and their legend picture ---------------------------
  // --- GL state -------------------------------------------------------------------------
  // True when GL calls may be made: resources built and this viewer's own context current.
  bool isRenderable() const;
  // Makes the context current; while exporting, the framebuffer bound before stays bound.
  void makeCurrentKeepFramebuffer();
  // Builds the programs, the texture and the meshes (context current).
  void createGLResources();
  // Releases them (context current); nothing while the destructor runs.
  void destroyGLResources();
  // Releases the GL objects when the context goes; axes, grid, points and the head colours
  // keep their wrappers for the next context.
  void resetGLObjects();
  bool ensureTextProgram();
  QString contextDescription() const;
  void setMaterialUniforms(const LitMaterial& material, const float color[3]);
  void rebindObjectAttributes(GLMeshBuffers& mesh);
  // Builds the head mesh buffers from m_meshVertices and m_meshNormals (context current).
  void buildHeadBuffers();
  // The same after making the context current (nothing before the first initializeGL).
  void GenHeadObjectList();
  void renderHead();
  // Reset the displayed head to the built-in model (no GL call before the first initializeGL).
  void resetHeadVertices();

  float m_ambientLight = 0.2f;
  float m_diffuseLight = 0.7f;
  float m_specularLight = 0.2f;
  bool m_inDestructor = false;
  bool m_glReady = false;
  bool m_shuttingDown = false;
  int ctxSerial = 0;
  qint64 colorUploadSerial = 0;
  QHash<quint64, QOpenGLVertexArrayObject*> m_vaoCache;
  QOpenGLContext* m_offscreenContext = nullptr;
  QOpenGLShaderProgram* m_textProgram = nullptr;
  GLMeshBuffers m_headMesh;
  GLMeshBuffers m_eegMarkerMesh;
  GLMeshBuffers m_megMarkerMesh;
  GLMeshBuffers m_fiducialMesh;
  QOpenGLTexture* m_colormapTexture = nullptr;
  double m_cameraTheta = 90.0;
  double m_cameraPhi = 0.0;
  QOpenGLShaderProgram* m_litProgram = nullptr;
  bool m_litReady = false;
  bool m_unlitReady = false;
  QOpenGLBuffer m_headColorVbo{QOpenGLBuffer::VertexBuffer};
  int m_headColorCount = 0;
  bool m_headHasColors = false;
  QOpenGLShaderProgram* m_unlitProgram = nullptr;
  float m_orthoScale = 0.6f;
  QMatrix4x4 m_projection;
  QMatrix4x4 m_view;
  QMatrix4x4 m_model;
  bool m_shiftDown = false;
  bool m_altDown = false;
  std::vector<unsigned> m_meshIndices;
  float m_zoom = 10.0f;
  float m_cameraDistance = 0.38f;
  QVector3D m_cameraCenter;
  float m_fieldOfView = 4.8f; // degrees: what the camera takes for any value outside (0, 90]
  int m_renderType = 0;
  int m_colormap = 0;
  int m_headModel = 0;
  int m_nColors = 20;
  bool m_offscreenRendering = false;
  int m_displayedInterval = 1;
  int m_exportDataSet = 0;
  bool m_syncingSpins = false;
  QPoint m_lastMousePos;
  bool m_dragging = false;
  int m_cameraMode = 0;
  QQuaternion m_cameraOrientation;
  int m_arcballForwardAxis = 2;
  int m_arcballUpAxis = 4;
  // Camera saved while the projected view is shown.
  bool m_savedCameraValid = false;
  int m_savedCameraMode = 0;
  double m_savedTheta = 90.0;
  double m_savedPhi = 180.0;
  double m_savedZoom = 1.0;
  QQuaternion m_savedOrientation;
  // Lit program uniform locations.
  QHash<QByteArray, int> m_litUniforms;
  QHash<QByteArray, int> m_unlitUniforms;
  // Uniform values of the last head draw (read by tests).
  float m_lastPhiMin = 0.0f;
  float m_lastPhiMax = 1.0f;
  int m_lastNColors = 0;
  bool m_lastHeadUniformColor = true;
  qint64 m_paintCpuNs = 0; // the CPU part of the last frame

  // --- Scalp-map colouring: head colours by colour mode, cover weights and their upload, the
  // contour lines, the colour legend with its captions and the latency text, the overlays
  // (fiducials, head-shape points, grid) and the coordinate axes
  // (qvornaglviewer_{colours,contours,legend,overlays,axes}.cpp). --------------------------
  // Per head vertex: how much of the map colour shows (value, cut plane).
  std::vector<double> HeadValueAlpha = std::vector<double>(QVorna3dHelpers::kHeadVertices, 0.0);
  std::vector<double> HeadCutAlpha = std::vector<double>(QVorna3dHelpers::kHeadVertices, 0.0);
  // The colour settings as the study dialog, the navigator and the main window hold them.
  QVorna3dHelpers::ColourSettings colourSettings() const;
  // The map on show: the export map while exporting, else the navigator's data set (-1: none).
  int mapIndexOnShow() const;
  int intervalCount() const;
  void updateHeadColorAlphas();
  // Value x cut x sensor alpha of a vertex, within 0..1 (0 when not finite).
  float headVertexAlpha(int vertex) const;
  // Uploads the map value and weight of every vertex when colours are pending (or exporting).
  void updateHeadColor();
  void uploadHeadVertexBuffer();
  int m_headColorUploads = 0;
  int m_headVertexUploads = 0;
  // Contour lines: seven floats per vertex (position, colour with alpha), pairs of vertices.
  void buildContourLines();
  void drawContourLines();
  QOpenGLVertexArrayObject contourLineVao;
  QOpenGLBuffer contourLineVbo{QOpenGLBuffer::VertexBuffer};
  int m_contourVertexCount = 0;
  int m_contourBuilds = 0;
  // Legend: bands from the top down, caption texts and their points (the title last).
  void updateLegend();
  // The extent of the map column on show over the uncovered vertices (NaN, NaN: none).
  std::pair<double, double> legendMapExtent() const;
  // After the interval on show changed: marks the bar's ends again where the new map goes
  // beyond them or no longer does.
  void refreshLegendClipping();
  QVorna3dHelpers::LegendSettings m_legendSettings;
  void drawLegend();
  void drawLegendCaptions();
  void drawLatency();
  void renderText(int x, int y, const QString& text, const QFont& font, const QColor& colour);
  // The latency text of a picture of the series (GLViewInterval set by the caller).
  QString latencyText(bool customIntervals, int valueMode, int index);
  // The name of the data set being composed, in its colour (the caller owns the item).
  QGraphicsTextItem* createDataSetNameItem(bool vertical, int graphType);
  QVorna3dHelpers::LatencyInput latencyInput() const;
  QList<QPair<QRectF, QColor>> m_legendPatches;
  QStringList m_legendCaptions;
  QList<QPoint> m_legendCaptionPositions;
  QFont m_legendCaptionFont{QStringLiteral("Helvetica"), 9, QFont::Light};
  // The latency text's font and the pens of the two legend texts (the study dialog's legend
  // page chooses them; the captions' font is the one above).
  QFont m_latencyFont{QStringLiteral("Helvetica"), 9, QFont::Light};
  QPen m_latencyPen{Qt::black};
  QPen m_legendCaptionPen{Qt::black};
  int m_legendFontSize = 9;
  bool m_legendEnabled = false;
  QFont m_titleFontLarge{QStringLiteral("Helvetica"), 40, QFont::Black};
  QFont m_titleFontSmall{QStringLiteral("Helvetica"), 20, QFont::Light};
  // Covered and non-significant areas of the head, the head's own colour and the neutral
  // colour of the statistics legends.
  QColor m_coverColor{Qt::white};
  QString m_lastLatencyText; // the latency text of the last frame (empty: none)
  // Texts the last frame painted over the GL image, with their points and pixel sizes.
  struct PaintedText {
    QPoint at;
    QString text;
    int pixelSize = 0;
    QColor colour;
    QString family;
    QRect box; // what the text covers, measured with the font it was painted in
  };
  QList<PaintedText> m_paintedTexts;
  // Overlays. The red standard fiducial marker: built with the other GL resources, refilled
  // in its GL names when built again.
  void GenFiducialObjectList();
  int m_fiducialBuilds = 0;
  void drawFiducials();
  void drawSubjectFiducials();
  void drawSurfacePoints();
  void draw3dGrid(float halfSize, int divisions);
  struct LineGeometry {
    QOpenGLVertexArrayObject vao;
    QOpenGLBuffer vbo{QOpenGLBuffer::VertexBuffer};
    int vertexCount = 0;
    int divisions = -1;
    float length = -1.0f; // half size of the grid, arrow length of the letters
    qint64 builtForSerial = 0;
    bool created = false;
    int uploads = 0;
    void reset();
  };
  LineGeometry m_gridGeometry;
  // Head-shape points (three floats each), filled by the MEG geometry import.
  QOpenGLVertexArrayObject m_surfacePointVao;
  QOpenGLBuffer m_surfacePointVbo{QOpenGLBuffer::VertexBuffer};
  int m_surfacePointCount = 0;
  qint64 m_surfacePointSerial = 0;
  int m_subjectFiducialDraws = 0;
  QMatrix4x4 m_lastSubjectFiducialModel;
  // Axes.
  void drawAxis(float length);
  void buildAxisMeshes();
  void drawAxisArrow(const QVector3D& direction, const QVector3D& colour, float length);
  GLMeshBuffers m_axisShaftMesh;
  GLMeshBuffers m_axisHeadMesh;
  bool m_axisMeshesBuilt = false;
  int m_axisMeshBuilds = 0;
  LineGeometry m_axisLabelLines;
  QMatrix4x4 m_lastArrowShaftModel;
  // The frame's map layers after the head, and their GL objects' release.
  void paintMapLayers();
  void paintMapOverlayTexts();
  void releaseMapGLObjects();
  // --- end of scalp-map colouring --------------------------------------------------------
  // --- Sensors, labels, picking and menus (qvornaglviewer_{markers,labels,picking,menus}.cpp)
public:
  // Upload the EEG / MEG marker meshes in the sensor colour (nothing before the first
  // initializeGL; with no usable lit program the mesh stays empty).
  void GenElectrodeObjectList();
  void GenMEGElectrodeObjectList();
  // Markers and labels of the EEG and MEG sensors, after the head, lit program current.
  void drawSensors();
  void drawMEGSensors();
  // Where EEG marker or label i goes (scale: 1 + lift for markers); false when it has no place.
  bool sensorMarkerPlacement(int index, float scale, QVector3D& position) const;
  QVector3D megSensorColor(int index) const;
  // Group membership of sensor i as the EEG view's panels show it: grouped and the group number.
  bool sensorGroup(int index, int& group) const;
  // How many sensors the EEG / MEG loops may visit: count limited by every table they index.
  int eegSensorLoopCount() const;
  int megSensorLoopCount() const;
  QColor m_sensorColor = Qt::black;
  int m_sensorType = 0; // 0 markers, 1 names, 2 both
  float m_sensorLift = 0.06f;
  float m_megSensorLift = 0.0f;
  float m_sensorMarkerScale = 1.0f;
  float m_groupedSensorScale = 1.0f;
  float m_megSensorHeight = 1.0f;
  int m_sensorMarkersDrawn = 0; // markers of the last frame (both kinds)
  int m_sensorLabelsDrawn = 0;  // labels of the last frame

  // Texts in the scene: one texture per text, font and colour, drawn as camera-facing quads.
  struct TextTextureEntry {
    QOpenGLTexture* texture = nullptr;
    int width = -1;
    int height = -1;
    qint64 serial = 0;
  };
  TextTextureEntry textTexture(const QString& text, const QFont& font, const QColor& color);
  void drawTextLabel(const QVector3D& position, const QString& text, const QFont& font,
                     const QColor& color, float height);
  // Destroys the text textures, the quad and the sensor batches (context current).
  void releaseTextResources();
  QHash<QString, TextTextureEntry> m_textTextureCache;
  QFont m_labelFont{QStringLiteral("Helvetica"), 9, 300};
  QOpenGLVertexArrayObject m_textQuadVao;
  QOpenGLBuffer m_textQuadVbo{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer m_textQuadEbo{QOpenGLBuffer::IndexBuffer};
  int m_textQuadIndexCount = 0;
  qint64 m_textQuadSerial = 0;
  int m_textImagesPainted = 0; // label images rendered by the painter so far
  QMatrix4x4 m_lastLabelModel; // model matrix of the last label drawn
  // The frame's markers and labels in a few draws (markerbuffers.h); made on first use.
  std::shared_ptr<QVorna3dHelpers::SensorBatches> m_sensorBatches;

  // Shift + left click: the EEG sensor under a widget pixel (-1 for none), and handing it to
  // the channel grouper.
  int pickSensor(const QPointF& pixel);
  void pickAndGroupSensor(const QPointF& pixel);
  bool m_arcballActive = false;
  QVector3D m_arcballStart;
  QVector3D m_arcballLast;
  QQuaternion m_arcballStartOrientation;
  int m_arcballLookInward = 0; // the camera model puts the eye along +forward

  // The right-click menu: the root menu, the submenus by title and the widget actions by kind.
  void openContextMenu(const QPoint& globalPosition);
  // Enables the colour-mode editors of the first checked colour mode.
  void enableColorModeEditors();
  QMenu* m_contextMenu = nullptr;
  QHash<QString, QMenu*> m_subMenus;
  QHash<int, QVornaWidgets::QVornaWidgetAction*> m_widgetActions;
  bool m_contextMenusCreated = false;
  bool m_contextMenusArranged = false; // createContextMenus has run
  void buildContextMenus();
  bool m_popUpMenus = true; // tests keep the menu closed

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

public:
  // --- end of sensors, labels, picking and menus ----------------------------------------

protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void applyPreset(const char* name, double theta, double phi);
  void writeCameraSpins(double theta, double phi);
  int litUniform(const char* name) const { return m_litUniforms.value(name, -1); }

public Q_SLOTS:
  void reloadGLResources();
  void setSpecularLight(double value);
  void setAmbientLight(double value);
  void setDiffuseLight(double value);
  void OnCameraPhiSpin(double value);
  void OnCameraThetaSpin(double value);
  void OnCameraZoomSpin(double value);
  void OnCameraPhiSpinContext(double value);
  void OnCameraThetaSpinContext(double value);
  void OnCameraZoomSpinContext(double value);
  void OnHeadModelStandard();
  void OnHeadModelBrain();
  void OnHeadModelBrainSmoothed();
  void OnHeadModelHeadWithNeck();
  void OnBrainWithCerebellum();
  void OnHeadModelBrainWithCBSmoothed();
  void OnAreasWithContour();
  void OnSmoothTransitions();
  void OnAreasWithoutContour();
  void OnColouredWireframe();
  void OnWireframe();
  void OnColormapJet();
  void OnColormapGalaxy();
  void OnColormapSahara();
  void OnColormapHot();
  void OnColormapCool();
  void OnColormapBone();
  void OnColormapGray();
  void OnColormapSignificance();
  void onContextAboutToBeDestroyed();
};

} // namespace QVornaDockWidgets
