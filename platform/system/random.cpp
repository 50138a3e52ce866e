/*
 * Hands out 32-bit random numbers from one lazily seeded generator or a replacement source, both
 * guarded by one mutex.
 */
#include "platform/system/random.h"

#include <mutex>
#include <random>

namespace {

std::mutex randomMutex;
std::function<std::uint32_t()> testSource;

std::mt19937_64& Generator() {
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return generator;
}

}  // namespace

std::uint32_t NextRandom() {
  std::lock_guard<std::mutex> lock(randomMutex);
  // The source runs with the mutex held, so it must not call NextRandom or SetRandomSource itself.
  if (testSource) return testSource();
  // Keeps the upper half of the 64-bit output.
  return static_cast<std::uint32_t>(Generator()() >> 32);
}

void SetRandomSource(std::function<std::uint32_t()> source) {
  std::lock_guard<std::mutex> lock(randomMutex);
  testSource = std::move(source);
}
