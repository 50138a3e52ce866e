/*
 * Answers a control's property load from two lists matched by position. ExchangeProp does the
 * work; the version, blob, font and object exchanges do nothing and return FALSE.
 */
#include "control/plugin_prop_exchange.h"

#include <utility>

CPluginPropExchange::CPluginPropExchange(CStringList names, CStringList values)
    : names_(std::move(names)), values_(std::move(values)) {
  m_bLoading = TRUE;
}

BOOL CPluginPropExchange::ExchangeVersion(DWORD&, DWORD, BOOL) { return FALSE; }

BOOL CPluginPropExchange::ExchangeProp(const char* name, VARTYPE type, void* value,
                                       const void* defaultValue) {
  if ((type != VT_BSTR && type != VT_LPSTR) || !value || !name) return FALSE;
  CString& text = *static_cast<CString*>(value);
  // The default is written before the search, so a name that is not found leaves it in place
  // although the result is FALSE.
  text = defaultValue ? *static_cast<const CString*>(defaultValue) : CString();
  CString wanted = name;
  wanted.MakeUpper();
  auto v = values_.begin();
  // A name past the end of the shorter list counts as absent.
  for (auto n = names_.begin(); n != names_.end() && v != values_.end(); ++n, ++v) {
    if (*n == wanted) {
      text = *v;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CPluginPropExchange::ExchangeBlobProp(const char*, std::string&, const std::string*) { return FALSE; }
BOOL CPluginPropExchange::ExchangeFontProp(const char*, LOGFONT&, const LOGFONT*) { return FALSE; }
BOOL CPluginPropExchange::ExchangePersistentProp(const char*, IUnknown**, REFIID, IUnknown*) {
  return FALSE;
}
