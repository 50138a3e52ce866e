/*
 * Builds zip, tar and gzip bytes in memory, and reads bytes and folder trees back for comparison.
 * Bodies are deflated by one raw zlib call, and the container fields around them are appended by
 * hand in little-endian order, or printed as octal text for tar. MakeZip grows two strings side by
 * side, the local entries and the central directory, and joins them at the end. Fields set on an
 * entry replace the computed ones, so a test can state a CRC or size that its data does not have.
 */
#include "tests/net/archive/archive_fixtures.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>

// A file that cannot be opened gives an empty string, the same as an empty file, so compare with
// known content or check existence separately.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> TreeOf(const std::string& folder) {
  std::vector<std::string> paths;
  if (!std::filesystem::exists(folder)) return paths;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    paths.push_back(std::filesystem::relative(e.path(), folder).string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::uint16_t Le16(std::string_view b, std::size_t at) {
  // The bytes go through unsigned char because a plain char such as 0x8B may be negative and would
  // fill the upper bits with ones. The caller must keep at + 1 inside the view.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t Le32(std::string_view b, std::size_t at) {
  // The upper half is widened before the shift; as an int, 0x8000 << 16 would not fit.
  return Le16(b, at) | static_cast<std::uint32_t>(Le16(b, at + 2)) << 16;
}

std::uint32_t Crc32(std::string_view data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string RawDeflate(std::string_view data, int level) {
  z_stream z{};
  // Negative window bits make zlib leave out its own header and trailer, which zip and gzip
  // replace with theirs.
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // With a buffer of deflateBound bytes, one Z_FINISH call can end the stream; total_out then cuts
  // off the unused rest.
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

namespace {

void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::string MakeZip(const std::vector<ZipFixtureEntry>& entries) {
  std::string zip, directory;
  for (const ZipFixtureEntry& e : entries) {
    std::string data = e.compressed ? *e.compressed : e.deflate ? RawDeflate(e.data) : e.data;
    // Both values describe the uncompressed data, even when the stored bytes were replaced through
    // compressed.
    std::uint32_t crc = e.crc ? *e.crc : Crc32(e.data);
    std::uint32_t size = e.statedSize ? *e.statedSize : static_cast<std::uint32_t>(e.data.size());
    std::uint16_t flags = e.descriptor ? 8 : 0;
    std::uint16_t method = e.deflate ? 8 : 0;
    // Taken before the local header is appended, so the directory record points at the header's
    // first byte.
    std::uint32_t offset = static_cast<std::uint32_t>(zip.size());
    // The run of fields that the local header and the directory record share. With a descriptor
    // only the local copy holds zeros; the directory still states the values.
    auto common = [&](std::string& out, bool local) {
      Put16(out, 20);
      Put16(out, flags);
      Put16(out, method);
      Put16(out, 0x6000);  // 12:00
      // Years count from 1980, so 44 is 2024.
      Put16(out, (44 << 9) | (6 << 5) | 15);  // 2024-06-15
      bool zero = local && e.descriptor;
      Put32(out, zero ? 0 : crc);
      Put32(out, zero ? 0 : static_cast<std::uint32_t>(data.size()));
      Put32(out, zero ? 0 : size);
      Put16(out, static_cast<std::uint32_t>(e.name.size()));
      Put16(out, 0);
    };
    Put32(zip, 0x04034B50);
    common(zip, true);
    zip += e.name + data;
    if (e.descriptor) {
      if (e.descriptorSignature) Put32(zip, 0x08074B50);
      Put32(zip, crc);
      Put32(zip, static_cast<std::uint32_t>(data.size()));
      Put32(zip, size);
    }
    Put32(directory, 0x02014B50);
    Put16(directory, 20);
    common(directory, false);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, offset);
    directory += e.name;
  }
  std::uint32_t directoryOffset = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put32(zip, 0x06054B50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<std::uint32_t>(entries.size()));
  Put16(zip, static_cast<std::uint32_t>(entries.size()));
  Put32(zip, static_cast<std::uint32_t>(directory.size()));
  Put32(zip, directoryOffset);
  Put16(zip, 0);
  return zip;
}

std::string TarHeader(const std::string& name, std::uint64_t size, char typeflag,
                      std::int64_t mtime) {
  std::string block(512, '\0');
  std::memcpy(block.data(), name.data(), std::min<std::size_t>(name.size(), 100));
  std::memcpy(&block[100], "0000644", 7);
  std::snprintf(&block[124], 12, "%011llo", static_cast<unsigned long long>(size));
  std::snprintf(&block[136], 12, "%011llo", static_cast<unsigned long long>(mtime));
  block[156] = typeflag;
  // The sum is taken with its own field as spaces. The print then writes six digits and a NUL,
  // leaving the eighth byte a space.
  std::memset(&block[148], ' ', 8);
  unsigned sum = 0;
  for (unsigned char c : block) sum += c;
  std::snprintf(&block[148], 8, "%06o", sum);
  return block;
}

std::string TarEntry(const std::string& name, const std::string& data, char typeflag) {
  std::string entry = TarHeader(name, data.size(), typeflag) + data;
  // Rounds up to whole blocks: 512 + 5 bytes become 1024, while exactly 1024 stays 1024.
  entry.resize((entry.size() + 511) / 512 * 512, '\0');
  return entry;
}

std::string MakeGzip(const std::string& name, const std::string& data,
                     std::optional<std::uint32_t> claimedSize) {
  // The fourth byte is the flag that announces a stored name; it must agree with the
  // NUL-terminated name appended next, or a reader would take the name for deflate data.
  std::string gz = {'\x1F', '\x8B', 8, static_cast<char>(name.empty() ? 0 : 8), 0, 0, 0, 0, 0, 3};
  if (!name.empty()) gz += name + '\0';
  gz += RawDeflate(data);
  std::uint32_t crc = Crc32(data);
  std::uint32_t size = claimedSize.value_or(static_cast<std::uint32_t>(data.size()));
  for (int i = 0; i < 4; ++i) gz += static_cast<char>(crc >> (8 * i));
  for (int i = 0; i < 4; ++i) gz += static_cast<char>(size >> (8 * i));
  return gz;
}
