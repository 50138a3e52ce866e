/*
 * Copies the family names Qt's font database reports into UTF-8 strings, keeping their order.
 */
#include "platform/gdi/font_families.h"

#include <QFontDatabase>
#include <QStringList>

std::vector<std::string> GetInstalledFontFamilies() {
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(family.toStdString());
  return names;
}
