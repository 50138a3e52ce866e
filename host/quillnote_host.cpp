// quillnote-host [--params FILE] [--save-to FILE] [--first-paint] [--events] [FILE]
//
// A desktop container for the editor: a main window in which the component, loaded through its
// entry points, edits FILE (without one, the built-in sample page). --params gives the editor's
// properties as an object tag's PARAM list or as name=value lines; --save-to writes Value there
// when the window closes (through a temporary file renamed over it). --first-paint prints the
// time from the start to the editor's first painted screen and closes the window then.
// --events prints each event of the editor as one line on standard output (host/event_lines.h).
#include <QApplication>
#include <QElapsedTimer>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "control/exports.h"
#include "host/event_lines.h"
#include "host/first_paint.h"
#include "host/host_params.h"
#include "host/host_window.h"
#include "host/sample_page.h"

namespace {

struct Arguments {
  std::string params;
  std::string saveTo;
  std::string document;
  bool firstPaint = false;
  bool events = false;
};

int Usage(const char* problem) {
  if (problem) std::fprintf(stderr, "quillnote-host: %s\n", problem);
  std::fprintf(stderr,
               "usage: quillnote-host [--params FILE] [--save-to FILE] [--first-paint] [--events] "
               "[FILE]\n");
  return 2;
}

const char* Parse(const QStringList& args, Arguments& a) {
  for (int i = 1; i < args.size(); ++i) {
    const std::string arg = args[i].toStdString();
    if (arg == "--params" || arg == "--save-to") {
      if (i + 1 >= args.size()) return "an option without its FILE";
      (arg == "--params" ? a.params : a.saveTo) = args[++i].toStdString();
    } else if (arg == "--first-paint") {
      a.firstPaint = true;
    } else if (arg == "--events") {
      a.events = true;
    } else if (!arg.empty() && arg[0] != '-' && a.document.empty()) {
      a.document = arg;
    } else {
      return "an argument it does not take";
    }
  }
  return nullptr;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  QApplication app(argc, argv);
  Arguments a;
  if (const char* problem = Parse(app.arguments(), a)) return Usage(problem);

  std::vector<std::string> names, values;
  if (!a.params.empty()) {
    std::string text;
    if (!ReadFile(a.params, text)) {
      std::fprintf(stderr, "quillnote-host: cannot read %s\n", a.params.c_str());
      return 1;
    }
    HostParams parsed = ParseHostParams(text);
    for (const std::string& warning : parsed.warnings)
      std::fprintf(stderr, "quillnote-host: %s: %s (skipped)\n", a.params.c_str(), warning.c_str());
    for (HostParam& param : parsed.params) {
      names.push_back(std::move(param.name));
      values.push_back(std::move(param.value));
    }
  }
  // The file is the Value a page would give, over a Value among the PARAM values; without
  // either, the sample page.
  std::string value;
  if (!a.document.empty() && !ReadFile(a.document, value)) {
    std::fprintf(stderr, "quillnote-host: cannot read %s\n", a.document.c_str());
    return 1;
  }
  auto given = [&names](const char* name) {
    return std::any_of(names.begin(), names.end(),
                       [name](const std::string& n) { return strcasecmp(n.c_str(), name) == 0; });
  };
  const bool sample = a.document.empty() && !given("Value") && !given("Data");
  if (!a.document.empty() || sample) {
    names.push_back("Value");
    values.push_back(sample ? std::string(kSamplePage) : value);
  }
  // Relative pictures and links resolve beside the file (the sample's beside its source).
  if (!given("Base") && (sample || !a.document.empty())) {
    names.push_back("Base");
    values.push_back(FolderUrlOf(
        sample ? std::string(QN_SAMPLE_PAGE_PATH) : std::filesystem::absolute(a.document).string()));
  }

  QnEditor* editor = QnCreateEditor("Quillnote.XHTMLEditor");
  if (!editor) {
    std::fprintf(stderr, "quillnote-host: the component makes no editor\n");
    return 1;
  }
  QnSetAmbient(editor, 1, nullptr);
  std::vector<const char*> namePointers, valuePointers;
  for (size_t i = 0; i < names.size(); ++i) {
    namePointers.push_back(names[i].c_str());
    valuePointers.push_back(values[i].c_str());
  }
  if (QnLoadProperties(editor, namePointers.data(), valuePointers.data(),
                       static_cast<int>(names.size())) != 0)
    std::fprintf(stderr, "quillnote-host: the properties could not all be loaded\n");

  if (a.events) {
    QnAdviseEvents(
        editor,
        [](void*, int, const char* name, int count, const char* const* arguments) {
          const std::vector<std::string> texts(arguments, arguments + count);
          std::printf("%s\n", FormatEventLine(name, texts).c_str());
          std::fflush(stdout);
        },
        nullptr);
  }
  HostWindow window(editor, a.saveTo);
  if (a.firstPaint) WatchFirstPaint(window, sinceStart);
  window.show();
  return app.exec();
}
