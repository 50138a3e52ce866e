#pragma once
#include <string>
#include <string_view>
#include <vector>

// The properties a host gives the editor, read from a small file: either an object tag's PARAM
// list (<param name="..." value="..."> elements, attribute values with the five XML entities and
// numeric references) or lines of name=value. In the line form, blank lines and lines beginning
// with "#" say nothing; the name is trimmed, the value is everything after the first "=" (a
// trailing CR dropped). A line without "=" or with an empty name, and a PARAM element without a
// name, is skipped with a warning that gives its line.
struct HostParam {
  std::string name;
  std::string value;
};

struct HostParams {
  std::vector<HostParam> params;
  std::vector<std::string> warnings;
};

HostParams ParseHostParams(std::string_view text);

// The Base a host gives a document read from a file, so that its relative addresses (pictures,
// links) resolve beside it: the file's folder as a "file://" URL ending in "/", bytes other than
// letters, digits and "-._~/" written as %XX. The path is absolute.
std::string FolderUrlOf(std::string_view absolutePath);
