// Heavy headers compiled once for all test executables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <armadillo>
#include <boost/multi_array.hpp>

#include <QtCore/QString>

#include <complex>
#include <string>
#include <vector>
