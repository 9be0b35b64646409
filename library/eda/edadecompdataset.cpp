// Defaults of the decomposition data set that are not plain member initialisers.
#include "eda/edadecompdataset.h"

namespace EdaDecomp {

EdaDecompDataset::EdaDecompDataset()
    : continuousStartTau{1.0, 3.75}, interpolationMethod("spline"), discreteTau{0.5, 30.0} {}

} // namespace EdaDecomp
