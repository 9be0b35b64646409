// Heavy headers compiled once for all of the program's sources: the matrix library, the Qt
// headers most of them reach through the window, document and dialog headers, and the window's
// and document's own headers (a third of the sources include them, nearly every unity batch).
#include <armadillo>

#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>
