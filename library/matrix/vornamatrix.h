#pragma once
// The whole matrix toolkit: include this where code speaks its vocabulary broadly; include the
// theme headers where one or two are enough.

#include "matrix/matrixtypes.h"

#include "matrix/arithmetic.h"
#include "matrix/comparisons.h"
#include "matrix/complexarithmetic.h"
#include "matrix/complexfunctions.h"
#include "matrix/conversions.h"
#include "matrix/elementfunctions.h"
#include "matrix/find.h"
#include "matrix/matrixreductions.h"
#include "matrix/multiarray.h"
#include "matrix/multiarrayops.h"
#include "matrix/products.h"
#include "matrix/reductions.h"
#include "matrix/reshaping.h"
#include "matrix/selection.h"
