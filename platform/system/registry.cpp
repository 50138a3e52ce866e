/*
 * Keeps registry keys and values as lines of a text file and offers them through handles. A handle
 * holds only a root, a path and access rights, not the data: each open, query or set loads the
 * whole file again, and changes are written back whole. One mutex covers each load-change-save
 * sequence, so threads of this process do not overwrite each other's changes. Handles from open or
 * create belong to the caller until RegCloseKey.
 */
#include "platform/system/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/system/file_system.h"
#include "platform/system/known_folders.h"
#include "platform/text_encoding.h"

struct RegistryKey {
  int root;            // 1, 2, 3 for the predefined keys
  std::string path;    // below the root, "\" between parts, no leading or trailing "\"
  // Recorded as asked for when the key is opened and checked on use. Only the query and set bits
  // are looked at: a key opened with KEY_WRITE (0x20006) can be set but not queried, as bit 0x0001
  // is missing.
  REGSAM access;
  // Marks the static root keys, which RegCloseKey must not delete.
  bool predefined;
};

namespace {

RegistryKey classesRoot{1, "", KEY_ALL_ACCESS, true};
RegistryKey currentUser{2, "", KEY_ALL_ACCESS, true};
RegistryKey localMachine{3, "", KEY_ALL_ACCESS, true};

// Guards storeOverride and the file. It is not recursive, so the public functions take it once and
// the helpers below expect it to be held.
std::mutex storeMutex;
std::string storeOverride;

// One line a key ("K root path") or a value ("V root path name type hex"), fields separated by
// tabs and escaped so that no field holds a tab, a line break or a "%".
struct Entry {
  bool isValue = false;
  int root = 0;
  std::string path;
  std::string name;
  DWORD type = REG_NONE;
  std::string data;
};

// "50%" followed by a tab becomes "50%25%09". Escaping "%" itself is what lets Unescape restore
// the text exactly.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Fails on a "%" without two hexadecimal digits after it, which makes Load skip that line.
bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// The bytes are read as unsigned: a negative char shifted by 4 would index outside the digits.
std::string ToHex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// An odd number of digits or a character that is no digit fails; an empty string gives empty data.
bool FromHex(const std::string& hex, std::string& out) {
  if (hex.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// Empty fields are kept, so a line with n tabs gives n + 1 fields. A value with an empty name and
// no data still has the six fields that Load asks for.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Empty when no file is named and no config folder is known; Save then fails.
std::string StoreFile() {
  if (!storeOverride.empty()) return storeOverride;
  std::string config = GetConfigFolder();
  return config.empty() ? std::string() : config + "/quillnote/registry";
}

// A store that cannot be read is empty; lines that do not parse are skipped.
std::vector<Entry> Load() {
  std::vector<Entry> entries;
  std::string text;
  if (!ReadWholeFile(StoreFile(), text)) return entries;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    Entry e;
    // The field count is checked together with the letter, so the indexes used below exist.
    if (f.size() == 3 && f[0] == "K") {
      e.isValue = false;
    } else if (f.size() == 6 && f[0] == "V") {
      e.isValue = true;
      if (!Unescape(f[3], e.name) || !FromHex(f[5], e.data)) continue;
      e.type = static_cast<DWORD>(std::strtoul(f[4].c_str(), nullptr, 10));
    } else {
      continue;
    }
    e.root = std::atoi(f[1].c_str());
    if (!Unescape(f[2], e.path)) continue;
    entries.push_back(std::move(e));
  }
  return entries;
}

bool Save(const std::vector<Entry>& entries) {
  std::string file = StoreFile();
  if (file.empty()) return false;
  std::size_t slash = file.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    std::string folder = file.substr(0, slash);
    FileStatus st;
    // Creates at most the last two folder levels, the parent first. Their results are not looked
    // at; the write below decides what is returned.
    if (!GetFileStatus(folder, st)) {
      std::size_t parent = folder.rfind('/');
      if (parent != std::string::npos && parent > 0) CreateDirectory(folder.substr(0, parent));
      CreateDirectory(folder, 0700);
    }
  }
  std::string text;
  for (const Entry& e : entries) {
    text += e.isValue ? "V\t" : "K\t";
    text += std::to_string(e.root) + "\t" + Escape(e.path);
    if (e.isValue) text += "\t" + Escape(e.name) + "\t" + std::to_string(e.type) + "\t" + ToHex(e.data);
    text += "\n";
  }
  return WriteWholeFileAtomic(file, text);
}

// "a\\b\" and "/a/b" become "a\b"; empty parts are dropped.
std::string NormalizePath(const std::string& parent, const char* sub) {
  std::string joined = parent;
  if (sub) {
    joined += '\\';
    joined += sub;
  }
  std::string out;
  std::string part;
  auto flush = [&]() {
    if (part.empty()) return;
    if (!out.empty()) out += '\\';
    out += part;
    part.clear();
  };
  for (char c : joined) {
    if (c == '\\' || c == '/') flush();
    else part += c;
  }
  // The last part has no separator after it, so it is added here.
  flush();
  return out;
}

bool KeyExists(const std::vector<Entry>& entries, int root, const std::string& path) {
  // The root itself has no line in the file and always exists.
  if (path.empty()) return true;
  return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
    // Only key lines count; a value line does not make its key exist.
    return !e.isValue && e.root == root && AsciiEqualsNoCase(e.path, path);
  });
}

bool ValidKey(HKEY key) { return key != nullptr && key->root >= 1 && key->root <= 3; }

}  // namespace

const HKEY HKEY_CLASSES_ROOT = &classesRoot;
const HKEY HKEY_CURRENT_USER = &currentUser;
const HKEY HKEY_LOCAL_MACHINE = &localMachine;

LONG RegOpenKeyEx(HKEY root, const char* subKey, DWORD, REGSAM access, HKEY* result) {
  // The result is cleared before the other checks, so a caller sees null after any later failure.
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!ValidKey(root)) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(storeMutex);
  // The path is relative to the handle passed in, which may be a root or a key opened earlier.
  std::string path = NormalizePath(root->path, subKey);
  if (!KeyExists(Load(), root->root, path)) return ERROR_FILE_NOT_FOUND;
  *result = new RegistryKey{root->root, path, access, false};
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY root, const char* subKey, DWORD, char*, DWORD, REGSAM access, void*,
                    HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!ValidKey(root)) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(storeMutex);
  std::vector<Entry> entries = Load();
  std::string path = NormalizePath(root->path, subKey);
  bool created = false;
  // Every key along the path exists afterwards, as with the system's registry.
  for (std::size_t end = 0; end != std::string::npos && !path.empty();) {
    // For "A\B\C" the search stops at 1, then 3, then finds nothing, giving the prefixes "A",
    // "A\B" and the whole path. Parents are thus added before their children.
    end = path.find('\\', end + (end ? 1 : 0));
    std::string prefix = path.substr(0, end);
    if (!KeyExists(entries, root->root, prefix)) {
      Entry e;
      e.root = root->root;
      e.path = prefix;
      entries.push_back(std::move(e));
      created = true;
    }
  }
  // The file is written only when something was added. When that fails, no handle is handed out
  // and the new entries are dropped with the local list.
  if (created && !Save(entries)) return ERROR_ACCESS_DENIED;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = new RegistryKey{root->root, path, access, false};
  return ERROR_SUCCESS;
}

// With size null it only tests that the value exists and reports its type; with data null it
// reports the length.
LONG RegQueryValueEx(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  if (!ValidKey(key)) return ERROR_INVALID_HANDLE;
  if (!(key->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(storeMutex);
  // A null name and an empty one mean the same value.
  std::string valueName = name ? name : "";
  for (const Entry& e : Load()) {
    if (!e.isValue || e.root != key->root || !AsciiEqualsNoCase(e.path, key->path) ||
        !AsciiEqualsNoCase(e.name, valueName))
      continue;
    // The type is set even when the buffer turns out too small.
    if (type) *type = e.type;
    DWORD need = static_cast<DWORD>(e.data.size());
    if (!size) return ERROR_SUCCESS;
    // Nothing is copied in part: for a 4-byte value and *size 2, *size becomes 4 and data stays as
    // it was.
    if (data && *size < need) {
      *size = need;
      return ERROR_MORE_DATA;
    }
    if (data) std::memcpy(data, e.data.data(), need);
    *size = need;
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

// Replaces or adds one value. A null data with size 0 stores an empty value.
LONG RegSetValueEx(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (!ValidKey(key)) return ERROR_INVALID_HANDLE;
  if (!(key->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(storeMutex);
  std::vector<Entry> entries = Load();
  // The handle does not prove that the key is still stored, as the store file may have been
  // switched since it was opened.
  if (!KeyExists(entries, key->root, key->path)) return ERROR_FILE_NOT_FOUND;
  std::string valueName = name ? name : "";
  std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
    return e.isValue && e.root == key->root && AsciiEqualsNoCase(e.path, key->path) &&
           AsciiEqualsNoCase(e.name, valueName);
  });
  if (it == entries.end()) {
    Entry e;
    e.isValue = true;
    e.root = key->root;
    e.path = key->path;
    e.name = valueName;
    // Inserting may move the whole list, so the iterator is taken from the insert itself.
    it = entries.insert(entries.end(), std::move(e));
  }
  // An existing value keeps the spelling of its name and path; only type and bytes change.
  it->type = type;
  it->data = std::move(bytes);
  return Save(entries) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegCloseKey(HKEY key) {
  if (!key) return ERROR_INVALID_HANDLE;
  // Closing a root does nothing and succeeds. Any other handle is freed and must not be used
  // again.
  if (!key->predefined) delete key;
  return ERROR_SUCCESS;
}

// Handles already open work on the new file from their next use, since they hold only paths.
void SetRegistryStoreFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(storeMutex);
  storeOverride = path;
}

std::string GetRegistryStoreFile() {
  std::lock_guard<std::mutex> lock(storeMutex);
  return StoreFile();
}
