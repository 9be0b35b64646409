// MAT-file export: variables read back through matio (names, order, 1 x n and r x c shapes,
// values), the header-only file, and reported failures (missing folder, failed close).
#include "shell/matfileexport.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <matio.h>

#include <QtCore/QFile>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ReadVariable {
  std::string name;
  std::size_t rows = 0;
  std::size_t cols = 0;
  std::vector<double> values; // column-major
};

// Every variable of the file in file order; empty when the file cannot be opened.
std::vector<ReadVariable> readBack(const std::filesystem::path& path, bool* opened) {
  std::vector<ReadVariable> out;
  mat_t* mat = Mat_Open(path.string().c_str(), MAT_ACC_RDONLY);
  *opened = mat != nullptr;
  if (!mat)
    return out;
  EXPECT_EQ(Mat_GetVersion(mat), MAT_FT_MAT5);
  while (matvar_t* var = Mat_VarReadNext(mat)) {
    ReadVariable r;
    r.name = var->name;
    EXPECT_EQ(var->rank, 2);
    EXPECT_EQ(var->class_type, MAT_C_DOUBLE);
    EXPECT_EQ(var->isComplex, 0);
    r.rows = var->dims[0];
    r.cols = var->dims[1];
    if (var->data && r.rows * r.cols > 0) {
      const auto* d = static_cast<const double*>(var->data);
      r.values.assign(d, d + r.rows * r.cols);
    }
    out.push_back(r);
    Mat_VarFree(var);
  }
  Mat_Close(mat);
  return out;
}

QString pathOf(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

} // namespace

TEST(MatFileExport, VectorsThenMatricesInTheirOrderAndLayout) {
  const auto path = vornaTest::scratchFile("matfile", "export.mat");
  // A file already there is replaced.
  vornaTest::writeBytes(path, "old contents");
  const QString error = writeMatFile(
      pathOf(path), {QStringLiteral("rr"), QStringLiteral("hr_\u00e4"), QStringLiteral("none")},
      {arma::Col<double>{0.8, 0.81, 0.79}, arma::Col<double>{60.5}, arma::Col<double>()},
      {QStringLiteral("m")}, {arma::Mat<double>{{1, 4}, {2, 5}, {3, 6}}});
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  bool opened = false;
  const std::vector<ReadVariable> vars = readBack(path, &opened);
  ASSERT_TRUE(opened);
  ASSERT_EQ(vars.size(), 4u);
  EXPECT_EQ(vars[0].name, "rr");
  EXPECT_EQ(vars[0].rows, 1u);
  EXPECT_EQ(vars[0].cols, 3u);
  EXPECT_EQ(vars[0].values, (std::vector<double>{0.8, 0.81, 0.79}));
  EXPECT_EQ(vars[1].name, "hr_\xc3\xa4");
  EXPECT_EQ(vars[1].values, std::vector<double>{60.5});
  EXPECT_EQ(vars[2].name, "none");
  EXPECT_EQ(vars[2].rows, 1u);
  EXPECT_EQ(vars[2].cols, 0u);
  EXPECT_EQ(vars[3].name, "m");
  EXPECT_EQ(vars[3].rows, 3u);
  EXPECT_EQ(vars[3].cols, 2u);
  EXPECT_EQ(vars[3].values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST(MatFileExport, EmptyListsGiveAHeaderOnlyFile) {
  const auto path = vornaTest::scratchFile("matfile", "header-only.mat");
  EXPECT_TRUE(writeMatFile(pathOf(path), {}, {}, {}, {}).isEmpty());
  bool opened = false;
  EXPECT_TRUE(readBack(path, &opened).empty());
  EXPECT_TRUE(opened);
  EXPECT_EQ(std::filesystem::file_size(path), 128u);
}

TEST(MatFileExport, FailuresAreReported) {
  const auto missing = vornaTest::scratchDir() / "no-such-folder" / "x.mat";
  EXPECT_EQ(writeMatFile(pathOf(missing), {QStringLiteral("v")}, {arma::Col<double>{1}}, {}, {}),
            "Error creating MAT file '" + pathOf(missing) + "'.");
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A device that takes no bytes: the buffered writes fail at the latest when the file closes.
  if (QFile::exists(QStringLiteral("/dev/full"))) {
    const QString full = writeMatFile(QStringLiteral("/dev/full"), {QStringLiteral("v")},
                                      {arma::Col<double>(1000, arma::fill::ones)}, {}, {});
    EXPECT_FALSE(full.isEmpty());
  }

  // Fewer values than names writes nothing and says so.
  const auto shortList = vornaTest::scratchFile("matfile", "short.mat");
  std::filesystem::remove(shortList);
  EXPECT_FALSE(
      writeMatFile(pathOf(shortList), {QStringLiteral("a"), QStringLiteral("b")}, {{1.0}}, {}, {})
          .isEmpty());
  EXPECT_FALSE(std::filesystem::exists(shortList));
}
