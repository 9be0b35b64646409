// The 15-bit random generator: range, uniformity, seeding and per-thread sequences.
#include "system/random15.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cstdint>
#include <thread>
#include <vector>

using vornaSys::kRandom15Max;
using vornaSys::random15;
using vornaSys::random15Fill;
using vornaSys::srandom15;

namespace {

std::vector<int> draw(int count) {
  std::vector<int> v(count);
  for (int& e : v)
    e = random15();
  return v;
}

std::vector<int> seededDraw(std::uint32_t seed, int count) {
  srandom15(seed);
  return draw(count);
}

// 2^20 draws: every value stays in 0..32767, both ends are reached (a miss has probability
// about 32768 * exp(-32)), the mean is within 60 of 16383.5 (about 6.5 standard deviations:
// 9459 / 1024) and each of the 15 bits is set in 50% +- 0.5% of draws (10 standard deviations).
TEST(systemRandom15, StaysInRangeAndLooksUniform) {
  srandom15(2024);
  constexpr int kDraws = 1 << 20;
  int lo = kRandom15Max, hi = 0;
  double sum = 0;
  int bitCount[15] = {};
  for (int i = 0; i < kDraws; ++i) {
    const int v = random15();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, kRandom15Max);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    for (int b = 0; b < 15; ++b)
      bitCount[b] += (v >> b) & 1;
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, kRandom15Max);
  EXPECT_NEAR(sum / kDraws, 16383.5, 60.0);
  for (int b = 0; b < 15; ++b)
    EXPECT_NEAR(static_cast<double>(bitCount[b]) / kDraws, 0.5, 0.005) << "bit " << b;
}

TEST(systemRandom15, SameSeedRepeatsTheSequence) {
  for (std::uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
    const std::vector<int> first = seededDraw(seed, 1000);
    draw(77); // whatever happened in between
    EXPECT_EQ(seededDraw(seed, 1000), first) << "seed " << seed;
  }
}

// Seeds are often consecutive (one per trial or per channel), so their sequences must not be
// copies of each other shifted by a few draws: no 8-value run of one seed's sequence may appear
// anywhere in the first 256 values of another's.
TEST(systemRandom15, NearbySeedsGiveUnrelatedSequences) {
  constexpr int kSeeds = 64, kLength = 256, kRun = 8;
  std::vector<std::vector<int>> seqs;
  for (std::uint32_t s = 0; s < kSeeds; ++s)
    seqs.push_back(seededDraw(s, kLength));
  seqs.push_back(seededDraw(1000000, kLength));
  for (size_t s = 0; s < seqs.size(); ++s) {
    for (size_t t = 0; t < seqs.size(); ++t) {
      if (s == t)
        continue;
      const auto run = seqs[s].begin();
      const auto found = std::search(seqs[t].begin(), seqs[t].end(), run, run + kRun);
      EXPECT_TRUE(found == seqs[t].end())
          << "seed " << s << " starts at draw " << (found - seqs[t].begin()) << " of seed " << t;
    }
  }
}

TEST(systemRandom15, UnseededThreadStartsAsSeedOne) {
  std::vector<int> fresh;
  std::thread([&] { fresh = draw(100); }).join();
  std::vector<int> seededOne;
  std::thread([&] { seededOne = seededDraw(1, 100); }).join();
  EXPECT_EQ(fresh, seededOne);
}

// Another thread seeding and drawing must not move this thread's sequence.
TEST(systemRandom15, ThreadsKeepSeparateSequences) {
  const std::vector<int> want = seededDraw(42, 200);

  srandom15(42);
  std::vector<int> got = draw(100);
  std::thread([] {
    srandom15(7);
    draw(5000);
  }).join();
  const std::vector<int> rest = draw(100);
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, want);

  // Four threads seeded alike and drawing at the same time see the same sequence.
  constexpr int kThreads = 4;
  std::vector<std::vector<int>> seqs(kThreads);
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      srandom15(99);
      start.arrive_and_wait();
      seqs[t] = draw(20000);
    });
  for (std::thread& th : threads)
    th.join();
  const std::vector<int> alone = seededDraw(99, 20000);
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(seqs[t], alone) << "thread " << t;
}

// A bulk fill hands out exactly the values of as many single draws, and the sequence goes on
// from where it stopped, whichever way the values were taken before and after.
TEST(systemRandom15, FillEqualsSingleDraws) {
  for (std::uint32_t seed : {0u, 3u, 0xFFFFFFFFu}) {
    const std::vector<int> want = seededDraw(seed, 5000);
    srandom15(seed);
    std::vector<int> got;
    for (int count : {0, 1, 2, 7, 1000, 0, 1990}) {
      std::vector<int> part(count, -1);
      random15Fill(part.data(), part.size());
      got.insert(got.end(), part.begin(), part.end());
      got.push_back(random15());
    }
    ASSERT_EQ(got.size(), 3007u);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin())) << "seed " << seed;
  }
  // Another thread's fill leaves this thread's sequence alone.
  srandom15(5);
  const int first = random15();
  std::thread([] {
    std::vector<int> v(100000);
    random15Fill(v.data(), v.size());
  }).join();
  std::vector<int> rest(9);
  random15Fill(rest.data(), rest.size());
  rest.insert(rest.begin(), first);
  EXPECT_EQ(rest, seededDraw(5, 10));
}

} // namespace
