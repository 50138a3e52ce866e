#pragma once
#include <string>

#include "platform/com/property_bag.h"
#include "platform/com/unknown.h"
#include "platform/cstring.h"
#include "platform/gdi/font.h"
#include "platform/variant.h"

// The property exchange: one operation of a control (DoPropExchange) both loads and saves its
// persistent properties through an exchange object, which says which way the values go.
//
// ExchangeProp's value and default point to the property's type: CString for VT_BSTR and
// VT_LPSTR, LONG for VT_I4, DWORD for VT_UI4, BOOL for VT_BOOL. Loading writes the value (the
// default when the name is missing and one is given; TRUE then); saving reads it. Exchanges
// of a type they do not serve answer FALSE and leave the value alone.
class CPropExchange {
 public:
  virtual ~CPropExchange() = default;

  BOOL IsLoading() const { return m_bLoading; }
  // The version the last ExchangeVersion read or wrote.
  DWORD GetVersion() const { return m_dwVersion; }

  // Loading: versionLoaded receives the stored version (versionDefault when none is stored);
  // saving: versionDefault is stored. convert plays no part.
  virtual BOOL ExchangeVersion(DWORD& versionLoaded, DWORD versionDefault, BOOL convert);
  virtual BOOL ExchangeProp(const char* name, VARTYPE type, void* value,
                            const void* defaultValue = nullptr) = 0;
  virtual BOOL ExchangeBlobProp(const char* name, std::string& blob,
                                const std::string* defaultBlob = nullptr) = 0;
  virtual BOOL ExchangeFontProp(const char* name, LOGFONT& font, const LOGFONT* defaultFont) = 0;
  virtual BOOL ExchangePersistentProp(const char* name, IUnknown** object, REFIID iid,
                                      IUnknown* defaultObject) = 0;
  virtual BOOL IsAsynchronous();

 protected:
  BOOL m_bLoading = FALSE;
  DWORD m_dwVersion = 0;
};

// The text exchange of one property: the value as UTF-8, the default when the name is missing.
BOOL PX_String(CPropExchange* exchange, const char* name, CString& value);
BOOL PX_String(CPropExchange* exchange, const char* name, CString& value,
               const CString& defaultValue);

// The exchange over a property bag, loading from it or saving into it. Saving writes every
// property, defaults included, so that a bag saved and loaded again gives the same control.
// The version travels as "_Version".
class CPropBagExchange : public CPropExchange {
 public:
  CPropBagExchange(PropertyBag& bag, BOOL loading);
  BOOL ExchangeVersion(DWORD& versionLoaded, DWORD versionDefault, BOOL convert) override;
  BOOL ExchangeProp(const char* name, VARTYPE type, void* value, const void* defaultValue) override;
  // Blobs, fonts and objects have no form in a bag of texts: FALSE.
  BOOL ExchangeBlobProp(const char* name, std::string& blob, const std::string* defaultBlob) override;
  BOOL ExchangeFontProp(const char* name, LOGFONT& font, const LOGFONT* defaultFont) override;
  BOOL ExchangePersistentProp(const char* name, IUnknown** object, REFIID iid,
                              IUnknown* defaultObject) override;

 private:
  PropertyBag& bag_;
};

// The reset: a loading exchange that gives every property its default (a property exchanged
// without one keeps its value) and the default version.
class CResetPropExchange : public CPropExchange {
 public:
  CResetPropExchange();
  BOOL ExchangeVersion(DWORD& versionLoaded, DWORD versionDefault, BOOL convert) override;
  BOOL ExchangeProp(const char* name, VARTYPE type, void* value, const void* defaultValue) override;
  BOOL ExchangeBlobProp(const char* name, std::string& blob, const std::string* defaultBlob) override;
  BOOL ExchangeFontProp(const char* name, LOGFONT& font, const LOGFONT* defaultFont) override;
  BOOL ExchangePersistentProp(const char* name, IUnknown** object, REFIID iid,
                              IUnknown* defaultObject) override;
};
