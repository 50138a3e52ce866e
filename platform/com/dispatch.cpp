/*
 * Stores a class's members and events as flat lists and answers automation calls from them by
 * linear search. A name becomes a DISPID through FindName, and Invoke turns a DISPID into an entry
 * whose stored function runs on the object. Exceptions from that function stop here and become
 * result codes.
 */
#include "platform/com/dispatch.h"

#include <exception>

namespace {

bool SameName(const std::string& a, const char* b) {
  return b && CString(a.c_str()).CompareNoCase(b) == 0;
}

}  // namespace

void DispatchTable::Add(DispatchEntry entry, DISPID id) {
  // Counted over the members already present: after two positional members and one added with
  // identifier 123, the next positional one gets 3 + 1 = 4.
  entry.id = id == kByPosition ? static_cast<DISPID>(entries_.size() + 1) : id;
  entries_.push_back(std::move(entry));
}

const DispatchEntry* DispatchTable::Find(DISPID id) const {
  for (const DispatchEntry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

DISPID DispatchTable::FindName(const char* name) const {
  for (const DispatchEntry& e : entries_)
    if (SameName(e.name, name)) return e.id;
  return DISPID_UNKNOWN;
}

HRESULT DispatchTable::GetIDsOfNames(const char* const* names, UINT count, DISPID* ids) const {
  if (!names || !ids) return E_POINTER;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    // The loop goes on past an unknown name, so the remaining identifiers are still filled in.
    ids[i] = FindName(names[i]);
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchTable::Invoke(IDispatch& object, DISPID id, WORD flags, DISPPARAMS* params,
                              Variant* result, EXCEPINFO* exception) const {
  const DispatchEntry* e = Find(id);
  if (!e) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none;
  DISPPARAMS& args = params ? *params : none;
  try {
    if (e->isMethod) {
      // A get flag also reaches a method, so flags 1, 2 or 3 pass, while 4 alone is refused.
      if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
      if (args.args.size() != e->argumentCount) return DISP_E_BADPARAMCOUNT;
      Variant answer = e->call(object, args);
      if (result) *result = std::move(answer);
      return S_OK;
    }
    // Put is tested before get, so flags 2 | 4 = 6 set the property.
    if (flags & DISPATCH_PROPERTYPUT) {
      if (!e->put) return CTL_E_SETNOTSUPPORTED;
      if (args.args.size() != 1) return DISP_E_BADPARAMCOUNT;
      e->put(object, args.args[0]);
      return S_OK;
    }
    if (flags & DISPATCH_PROPERTYGET) {
      if (!e->get) return CTL_E_GETNOTSUPPORTED;
      if (!args.args.empty()) return DISP_E_BADPARAMCOUNT;
      // Held locally first, so *result stays untouched when the getter throws.
      Variant answer = e->get(object);
      if (result) *result = std::move(answer);
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  } catch (const std::exception& error) {
    if (exception) {
      exception->description = error.what();
      exception->scode = E_FAIL;
    }
    return DISP_E_EXCEPTION;
  } catch (...) {
    if (exception) {
      exception->description = "unknown error";
      exception->scode = E_FAIL;
    }
    return DISP_E_EXCEPTION;
  }
}

EventTable& EventTable::Event(DISPID id, const char* name) {
  events_.emplace_back(id, name ? name : "");
  return *this;
}

const char* EventTable::NameOf(DISPID id) const {
  for (const auto& [event, name] : events_)
    if (event == id) return name.c_str();
  return nullptr;
}
