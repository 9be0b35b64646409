// Heavy headers compiled once per build of the library.
#include <armadillo>
#include <boost/multi_array.hpp>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <complex>
#include <map>
#include <sstream>
#include <string>
#include <vector>
