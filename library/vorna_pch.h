// Heavy headers compiled once per build of the library.
#include <armadillo>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <complex>
#include <map>
#include <sstream>
#include <string>
#include <vector>
