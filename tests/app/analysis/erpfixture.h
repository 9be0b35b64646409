#pragma once
// What the ERP/ERF stage tests share: an analysis thread bound to a scripted GUI, synthetic
// EGI raw files and a small BDF file built by the formulas of make_erpreorder_reference.py, an
// empty session file, and a count of the thread's progress signals that can press stop at a
// chosen one.

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "bytebuilder.h"
#include "data/sensorconfig.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "taskresponder.h"
#include "vornatest.h"

#include <QtCore/QCryptographicHash>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace erpTest {

// EGI raw file: header (version 4 float32 or 2 int16, 250 Hz) and sample frames of
// channels + events values, as make_erpreorder_reference.py builds them.
inline std::string egiRaw(bool floats, int channels, int events, int samples) {
  vornaTest::BigEndianBytes b;
  b.i16(0).i16(floats ? 4 : 2);
  b.i16(2026).i16(12).i16(17).i16(10).i16(0).i16(0);
  b.i16(0).i16(0);
  b.i16(250).i16(static_cast<int16_t>(channels)).i16(0).i16(0).i16(0);
  b.i16(static_cast<int16_t>(samples >> 16)).i16(static_cast<int16_t>(samples & 0xFFFF));
  b.i16(static_cast<int16_t>(events));
  for (int e = 0; e < events; ++e)
    b.text(("DIN" + std::to_string(e + 1)).substr(0, 4));
  std::string out = b.bytes;
  const int n = channels + events;
  const std::size_t width = floats ? 4 : 2;
  const std::size_t head = out.size();
  out.resize(head + static_cast<std::size_t>(samples) * n * width);
  char* p = out.data() + head;
  for (int64_t s = 0; s < samples; ++s)
    for (int64_t c = 0; c < n; ++c) {
      uint32_t u;
      if (floats) {
        const float f = static_cast<float>(((s * 131 + c * 977) % 20011) - 10005) / 16.0f;
        std::memcpy(&u, &f, 4);
        for (int k = 3; k >= 0; --k)
          *p++ = static_cast<char>((u >> (8 * k)) & 0xFF);
      } else {
        u = static_cast<uint32_t>(((s * 7919 + c * 104729) % 65536) - 32768);
        *p++ = static_cast<char>((u >> 8) & 0xFF);
        *p++ = static_cast<char>(u & 0xFF);
      }
    }
  return out;
}

// Fz, Cz, M1, Pz, M2, EOG and Status at 256 Hz, three one-second records.
inline const char* const kBdfLabels[] = {"Fz", "Cz", "M1", "Pz", "M2", "EOG", "Status"};
inline std::string rereferenceBdf() {
  edfFixture::File f;
  for (int c = 0; c < 7; ++c) {
    edfFixture::Signal s{kBdfLabels[c], 256, "-262144", "262143", "-8388608", "8388607", {}};
    for (int64_t i = 0; i < 768; ++i)
      s.digital.push_back(
          c == 6 ? (i >= 100 && i < 110 ? 7 : 0)
                 : static_cast<int32_t>(
                       ((i * (7919 + 613 * c) + (i * i * (c + 1)) % 10007) % 400001) - 200000));
    f.signals.push_back(s);
  }
  return edfFixture::image(f);
}

inline std::string sha256(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// Big-endian float32 values of a sequential file: `count` from byte `offset`.
inline std::vector<float> floatsAt(const std::string& bytes, std::size_t offset,
                                   std::size_t count) {
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset + 4 * i);
    const uint32_t u =
        (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    std::memcpy(&out[i], &u, 4);
  }
  return out;
}

// A sensor configuration of EEG sensors with the given names and reference weights, all in the
// recording, positions on the unit sphere's equator.
inline vornaData::vornaSensorConfig sensors(const QStringList& names,
                                            const std::vector<double>& weights) {
  const int n = static_cast<int>(names.size());
  QStringList types, ocular, inRaw;
  arma::Mat<double> spherical(n, 3, arma::fill::zeros), cartesian(n, 3, arma::fill::zeros);
  for (int i = 0; i < n; ++i) {
    types << QStringLiteral("EEG");
    ocular << QStringLiteral("0");
    inRaw << QStringLiteral("Yes");
    const double phi = 2.0 * 3.141592653589793 * i / n;
    spherical(i, 0) = 3.141592653589793 / 2;
    spherical(i, 1) = phi;
    spherical(i, 2) = 1.0;
    cartesian(i, 0) = std::cos(phi);
    cartesian(i, 1) = std::sin(phi);
  }
  vornaData::vornaSensorConfig c;
  c.setParameters(vornaIo::vornaStringList(names), vornaIo::vornaStringList(types),
                  vornaIo::vornaStringList(ocular), weights, vornaIo::vornaStringList(inRaw),
                  spherical, cartesian, vornaFileTypes::vornaSensorConfigText);
  return c;
}

inline QString qpath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// A session file of two channels and one category that holds no trials (the header alone).
inline void writeSession(const std::filesystem::path& path) {
  vornaFileTypes::vornaEgisHeader h;
  std::memcpy(h.fileTag, "TAG0", 4);
  h.version = -1;
  h.sessionFields[7] = 1;
  h.sessionFields[8] = 2;
  h.sessionFields[10] = 12;
  h.categoryLengths = {90};
  h.channelZeros = {0, 0};
  h.channelGains = {1, 1};
  h.categoryCodes = {0};
  h.categoryNames.push_back(vornaIo::vornaString("cat"));
  h.categoryTrialCounts = {0};
  h.categoryPointCounts = {4};
  h.categorySamplingRates = {250};
  h.categorySpecLengths = {0};
  vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(path.string()), h);
}

class ErpThread : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    thread.analysisType = QVorna::ERPERF;
    QObject::connect(
        &thread, &QVornaDataProcessing::QVornaAnalysisThread::progress, &thread,
        [this] {
          ++progressCount;
          if (progressCount == stopAt)
            channel.stopMutex.lock();
        },
        Qt::DirectConnection);
  }
  void TearDown() override {
    if (progressCount >= stopAt && stopAt > 0)
      channel.stopMutex.unlock();
  }
  // A fresh scratch folder for one test.
  std::filesystem::path folder(const std::string& name) {
    const auto dir = vornaTest::scratchDir() / "erpstage1" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  int progressCount = 0;
  int stopAt = 0; // the progress signal at which the user presses stop (0: never)
};

} // namespace erpTest
