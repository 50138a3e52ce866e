#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Hand-made archive bytes for the readers' tests, built with zlib directly, and small helpers
// to read what the writers made.

std::string FileBytes(const std::string& path);
// Every path below the folder, relative and sorted; empty when the folder does not exist.
std::vector<std::string> TreeOf(const std::string& folder);
std::uint16_t Le16(std::string_view bytes, std::size_t at);
std::uint32_t Le32(std::string_view bytes, std::size_t at);
std::uint32_t Crc32(std::string_view data);
// Raw deflate (no wrapper) of the data in one call.
std::string RawDeflate(std::string_view data, int level = -1);

struct ZipFixtureEntry {
  ZipFixtureEntry(std::string entryName, std::string entryData, bool deflated = true)
      : name(std::move(entryName)), data(std::move(entryData)), deflate(deflated) {}
  // Sizes and CRC-32 after the data (bit 3), with or without the descriptor's signature.
  ZipFixtureEntry& WithDescriptor(bool signature) {
    descriptor = true;
    descriptorSignature = signature;
    return *this;
  }

  std::string name;
  std::string data;
  bool deflate = true;
  bool descriptor = false;  // bit 3: zeros in the local header, a descriptor after the data
  bool descriptorSignature = true;
  std::optional<std::uint32_t> crc;          // stated instead of the real one
  std::optional<std::uint32_t> statedSize;   // uncompressed size stated instead of the real one
  std::optional<std::string> compressed;     // data bytes stored instead of the real ones
};
// Local entries, central directory and end record.
std::string MakeZip(const std::vector<ZipFixtureEntry>& entries);

// A 512-byte tar header with a correct checksum.
std::string TarHeader(const std::string& name, std::uint64_t size, char typeflag = '0',
                      std::int64_t mtime = 0);
// Header, data and padding.
std::string TarEntry(const std::string& name, const std::string& data, char typeflag = '0');

// A one-member gzip with the stored name, or none for an empty name; claimedSize, when given,
// stands in ISIZE instead of the data's size.
std::string MakeGzip(const std::string& name, const std::string& data,
                     std::optional<std::uint32_t> claimedSize = std::nullopt);
