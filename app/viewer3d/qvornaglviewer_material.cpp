// The head surface's material, shared by every 3D viewer of the program.
#include "viewer3d/qvornaglviewer.h"

namespace QVornaDockWidgets {

LitMaterial QVornaGLViewer::headMaterial = {
    {0.2f, 0.2f, 0.2f}, {1.0f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.3f}, {0.0f, 0.0f, 0.0f}, 1.0f, 32.0f};

} // namespace QVornaDockWidgets
