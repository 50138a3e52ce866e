#pragma once
#include <cstdint>
#include <functional>

// Random numbers from one private generator of the process (std::mt19937_64, seeded once from
// the system's entropy), so that no caller re-seeds another's sequence. Tests put their own
// source in its place.
std::uint32_t NextRandom();
// A null source puts the generator back.
void SetRandomSource(std::function<std::uint32_t()> source);
