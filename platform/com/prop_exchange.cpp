/*
 * Moves a control's properties between its variables and a store, or resets them to their
 * defaults, with the exchange object's loading flag setting the direction. The bag exchange turns
 * a typed variable into a Variant to save it and back again to load it; the reset exchange has no
 * store and copies the defaults instead. Both check the type with IsServed first, because the
 * conversion helpers take whatever they don't recognise for a BOOL. GetVersion answers what
 * ExchangeVersion last left, so the version has to be exchanged before any code that depends on
 * it.
 */
#include "platform/com/prop_exchange.h"

namespace {

bool IsText(VARTYPE type) { return type == VT_BSTR || type == VT_LPSTR; }
bool IsServed(VARTYPE type) {
  return IsText(type) || type == VT_I4 || type == VT_UI4 || type == VT_BOOL;
}

void CopyValue(VARTYPE type, void* to, const void* from) {
  if (IsText(type))
    *static_cast<CString*>(to) = *static_cast<const CString*>(from);
  else if (type == VT_I4)
    *static_cast<LONG*>(to) = *static_cast<const LONG*>(from);
  else if (type == VT_UI4)
    *static_cast<DWORD*>(to) = *static_cast<const DWORD*>(from);
  else
    *static_cast<BOOL*>(to) = *static_cast<const BOOL*>(from);
}

void FromVariant(VARTYPE type, void* to, const Variant& v) {
  if (IsText(type))
    *static_cast<CString*>(to) = v.ToBstr().ToUtf8();
  else if (type == VT_I4)
    *static_cast<LONG*>(to) = static_cast<LONG>(v.ToLong());
  else if (type == VT_UI4)
    *static_cast<DWORD*>(to) = static_cast<DWORD>(v.ToLong());
  else
    *static_cast<BOOL*>(to) = v.ToBool() ? TRUE : FALSE;
}

Variant ToVariant(VARTYPE type, const void* from) {
  if (IsText(type)) return Variant(static_cast<const CString*>(from)->GetString());
  if (type == VT_I4) return Variant(static_cast<long>(*static_cast<const LONG*>(from)));
  // A DWORD travels as a long. 4294967295 can come back as -1, for instance after the bag's 32-bit
  // stream form, and the DWORD cast in FromVariant makes it 4294967295 again.
  if (type == VT_UI4) return Variant(static_cast<long>(*static_cast<const DWORD*>(from)));
  // Compares with FALSE so that every nonzero BOOL counts as true: a 5 is saved as true and loads
  // as TRUE, not as 5.
  return Variant(*static_cast<const BOOL*>(from) != FALSE);
}

constexpr const char* kVersionName = "_Version";

}  // namespace

BOOL CPropExchange::ExchangeVersion(DWORD& versionLoaded, DWORD versionDefault, BOOL) {
  if (m_bLoading)
    versionLoaded = m_dwVersion;
  else
    m_dwVersion = versionDefault;
  return TRUE;
}

BOOL CPropExchange::IsAsynchronous() { return FALSE; }

// With no default to fall back on, loading a missing name from a bag answers FALSE and leaves
// value as it was.
BOOL PX_String(CPropExchange* exchange, const char* name, CString& value) {
  return exchange->ExchangeProp(name, VT_BSTR, &value, nullptr);
}

BOOL PX_String(CPropExchange* exchange, const char* name, CString& value,
               const CString& defaultValue) {
  return exchange->ExchangeProp(name, VT_BSTR, &value, &defaultValue);
}

// --- the bag -----------------------------------------------------------------------------------

CPropBagExchange::CPropBagExchange(PropertyBag& bag, BOOL loading) : bag_(bag) {
  m_bLoading = loading;
}

BOOL CPropBagExchange::ExchangeVersion(DWORD& versionLoaded, DWORD versionDefault, BOOL) {
  if (m_bLoading) {
    Variant stored;
    // A bag without a version is not an error: the caller gets versionDefault, and GetVersion
    // answers the same number.
    versionLoaded = bag_.Read(kVersionName, stored) == S_OK ? static_cast<DWORD>(stored.ToLong())
                                                           : versionDefault;
    m_dwVersion = versionLoaded;
    return TRUE;
  }
  // Set before the write, so GetVersion answers the new version even when the bag refuses it.
  m_dwVersion = versionDefault;
  return SUCCEEDED(bag_.Write(kVersionName, Variant(static_cast<long>(versionDefault))));
}

BOOL CPropBagExchange::ExchangeProp(const char* name, VARTYPE type, void* value,
                                    const void* defaultValue) {
  if (!name || !value || !IsServed(type)) return FALSE;
  if (!m_bLoading) return SUCCEEDED(bag_.Write(name, ToVariant(type, value)));
  Variant stored;
  // A stored value wins over the default. FromVariant converts it to the property's type, so it
  // need not have been written with that type.
  if (bag_.Read(name, stored) == S_OK) {
    FromVariant(type, value, stored);
    return TRUE;
  }
  if (!defaultValue) return FALSE;
  // The default goes to the variable only; the bag still lacks the name until the next save.
  CopyValue(type, value, defaultValue);
  return TRUE;
}

BOOL CPropBagExchange::ExchangeBlobProp(const char*, std::string&, const std::string*) { return FALSE; }
BOOL CPropBagExchange::ExchangeFontProp(const char*, LOGFONT&, const LOGFONT*) { return FALSE; }
BOOL CPropBagExchange::ExchangePersistentProp(const char*, IUnknown**, REFIID, IUnknown*) {
  return FALSE;
}

// --- the reset ---------------------------------------------------------------------------------

CResetPropExchange::CResetPropExchange() { m_bLoading = TRUE; }

BOOL CResetPropExchange::ExchangeVersion(DWORD& versionLoaded, DWORD versionDefault, BOOL) {
  versionLoaded = m_dwVersion = versionDefault;
  return TRUE;
}

BOOL CResetPropExchange::ExchangeProp(const char* name, VARTYPE type, void* value,
                                      const void* defaultValue) {
  // The name is not checked, unlike in the bag exchange, because nothing is looked up by it.
  if (!value || !IsServed(type)) return FALSE;
  if (defaultValue) CopyValue(type, value, defaultValue);
  return TRUE;
}

BOOL CResetPropExchange::ExchangeBlobProp(const char*, std::string& blob, const std::string* defaultBlob) {
  if (defaultBlob) blob = *defaultBlob;
  return TRUE;
}
BOOL CResetPropExchange::ExchangeFontProp(const char*, LOGFONT& font, const LOGFONT* defaultFont) {
  if (defaultFont) font = *defaultFont;
  return TRUE;
}
BOOL CResetPropExchange::ExchangePersistentProp(const char*, IUnknown**, REFIID, IUnknown*) {
  return TRUE;
}
