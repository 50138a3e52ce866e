#pragma once
#include "platform/collections.h"
#include "platform/com/prop_exchange.h"

// The exchange over two parallel lists, the property names upper-cased and their values: the
// plug-in host builds it from the embed element's attributes, the expanded editor from the outer
// control's ExportProperties. It only loads, and only texts: a name is upper-cased (ASCII) and
// compared exactly with each entry in order, and the first equal entry's value is taken; a
// name the lists lack gives the default (empty without one).
class CPluginPropExchange : public CPropExchange {
 public:
  CPluginPropExchange(CStringList names, CStringList values);

  BOOL ExchangeVersion(DWORD& versionLoaded, DWORD versionDefault, BOOL convert) override;
  // FALSE, the value left alone, for a type other than VT_BSTR and VT_LPSTR.
  BOOL ExchangeProp(const char* name, VARTYPE type, void* value, const void* defaultValue) override;
  BOOL ExchangeBlobProp(const char* name, std::string& blob, const std::string* defaultBlob) override;
  BOOL ExchangeFontProp(const char* name, LOGFONT& font, const LOGFONT* defaultFont) override;
  BOOL ExchangePersistentProp(const char* name, IUnknown** object, REFIID iid,
                              IUnknown* defaultObject) override;
  BOOL IsAsynchronous() override { return TRUE; }

 private:
  CStringList names_;
  CStringList values_;
};
