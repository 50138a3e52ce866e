#pragma once
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bstr.h"
#include "platform/com/unknown.h"
#include "platform/cstring.h"
#include "platform/variant.h"

// Automation: calls by dispatch identifier (DISPID) or by name, with automation values.

using LCID = DWORD;

// The arguments of one call, in the order the member declares them (not reversed). The callee
// may write any of them; a caller reads back those it passed by reference.
struct DISPPARAMS {
  std::vector<Variant> args;
};

// What a failed member reports (DISP_E_EXCEPTION).
struct EXCEPINFO {
  CString description;
  HRESULT scode = S_OK;
};

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;

class IDispatch : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  // There is no type information in the layer: *info is the one an object has, null for most.
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, void** info) = 0;
  // Names are ASCII and compared without case; an unknown name gives DISPID_UNKNOWN and
  // DISP_E_UNKNOWNNAME.
  virtual HRESULT GetIDsOfNames(REFIID iid, const char* const* names, UINT count, LCID locale,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                         Variant* result, EXCEPINFO* exception, UINT* argumentError) = 0;

 protected:
  ~IDispatch() = default;
};

extern const IID IID_IDispatch;
extern const IID IID_NULL;

// One member of a dispatch table. A property has a getter and, unless it is read-only, a setter;
// a method has a call.
struct DispatchEntry {
  std::string name;
  DISPID id = 0;
  bool isMethod = false;
  std::function<Variant(IDispatch&)> get;
  std::function<void(IDispatch&, const Variant&)> put;
  std::function<Variant(IDispatch&, DISPPARAMS&)> call;
  size_t argumentCount = 0;
};

// The members a class declares, in order. A member's DISPID is its position in the table from
// 1, unless the member names its own (as the methods with fixed identifiers do): so a member
// with a fixed identifier still takes a position, and the next member's DISPID skips it.
class DispatchTable {
 public:
  const std::vector<DispatchEntry>& Entries() const { return entries_; }
  const DispatchEntry* Find(DISPID id) const;
  // DISPID_UNKNOWN for a name that is not in the table.
  DISPID FindName(const char* name) const;
  // The automation call on object: a property get (DISPATCH_PROPERTYGET, or a method called
  // with it), a put (one argument; CTL_E_SETNOTSUPPORTED for a read-only property) or a method
  // call (DISP_E_BADPARAMCOUNT for a wrong number of arguments). A member that throws answers
  // DISP_E_EXCEPTION with the reason in *exception.
  HRESULT Invoke(IDispatch& object, DISPID id, WORD flags, DISPPARAMS* params, Variant* result,
                 EXCEPINFO* exception) const;
  // IDispatch::GetIDsOfNames over the table.
  HRESULT GetIDsOfNames(const char* const* names, UINT count, DISPID* ids) const;

 protected:
  static constexpr DISPID kByPosition = 0x7FFFFFFF;
  void Add(DispatchEntry entry, DISPID id);

 private:
  std::vector<DispatchEntry> entries_;
};

namespace dispatch_detail {

// An argument's value as the member's parameter type wants it; texts live in the holder.
template <class P>
struct Argument {
  using Holder = std::decay_t<P>;
  static Holder From(const Variant& v) {
    if constexpr (std::is_same_v<Holder, bool>)
      return v.ToBool();
    else
      return static_cast<Holder>(v.ToLong());
  }
  static P Pass(const Holder& h) { return h; }
};
template <>
struct Argument<const char*> {
  using Holder = std::string;
  static Holder From(const Variant& v) { return v.ToBstr().ToUtf8(); }
  static const char* Pass(const Holder& h) { return h.c_str(); }
};

// A member's answer as an automation value: texts (a BSTR answer is freed), integers, flags.
template <class R>
Variant ToVariant(R value, VARTYPE type) {
  if constexpr (std::is_same_v<R, BSTR>) {
    Variant v(Bstr::FromBSTR(value));
    SysFreeString(value);
    return v;
  } else if constexpr (std::is_same_v<R, CString>) {
    return Variant(value.GetString());
  } else if constexpr (std::is_same_v<R, Bstr>) {
    return Variant(std::move(value));
  } else {
    if (type == VT_BOOL) return Variant(value != 0);
    return Variant(static_cast<long>(value));
  }
}

// The parameter type of a setter.
template <class S>
struct SetterArgument;
template <class C, class V>
struct SetterArgument<void (C::*)(V)> {
  using type = V;
};

}  // namespace dispatch_detail

// The table of one class T (an IDispatch), built in declaration order:
//
//   static const DispatchMap<CTarvoXEditorCtrl> map = DispatchMap<CTarvoXEditorCtrl>()
//       .Property("Value", &CTarvoXEditorCtrl::GetValue, &CTarvoXEditorCtrl::SetValue, VT_BSTR)
//       .Property("Version", &CTarvoXEditorCtrl::GetVersion, nullptr, VT_BSTR)   // read-only
//       .Method("InsertXML", &CTarvoXEditorCtrl::InsertXML, 123);
//
// Text properties take a getter answering CString or BSTR (freed after reading) and a setter of
// const char* (UTF-8); VT_BOOL and VT_I4 properties answer and take integers. Method parameters
// are const char*, integers or bool; answers void, CString, BSTR or an integer.
template <class T>
class DispatchMap : public DispatchTable {
 public:
  template <class G, class S>
  DispatchMap& Property(const char* name, G getter, S setter, VARTYPE type,
                        DISPID id = kByPosition) {
    DispatchEntry e = Getter(name, getter, type);
    if constexpr (!std::is_null_pointer_v<S>) {
      e.put = [setter, type](IDispatch& o, const Variant& v) {
        using A = dispatch_detail::Argument<typename dispatch_detail::SetterArgument<S>::type>;
        // A flag arrives as TRUE or FALSE, whatever form of true the caller used.
        auto held = type == VT_BOOL ? A::From(Variant(v.ToBool() ? 1L : 0L)) : A::From(v);
        (static_cast<T&>(o).*setter)(A::Pass(held));
      };
    }
    Add(std::move(e), id);
    return *this;
  }
  template <class R, class... P>
  DispatchMap& Method(const char* name, R (T::*method)(P...), DISPID id = kByPosition) {
    DispatchEntry e;
    e.name = name;
    e.isMethod = true;
    e.argumentCount = sizeof...(P);
    e.call = [method](IDispatch& o, DISPPARAMS& params) {
      return CallWith(static_cast<T&>(o), method, params, std::index_sequence_for<P...>());
    };
    Add(std::move(e), id);
    return *this;
  }

 private:
  template <class G>
  static DispatchEntry Getter(const char* name, G getter, VARTYPE type) {
    DispatchEntry e;
    e.name = name;
    e.get = [getter, type](IDispatch& o) {
      using R = std::decay_t<std::invoke_result_t<G, T&>>;
      return dispatch_detail::ToVariant<R>((static_cast<T&>(o).*getter)(), type);
    };
    return e;
  }
  template <class R, class... P, size_t... I>
  static Variant CallWith(T& object, R (T::*method)(P...), DISPPARAMS& params,
                          std::index_sequence<I...>) {
    std::tuple<typename dispatch_detail::Argument<P>::Holder...> held{
        dispatch_detail::Argument<P>::From(params.args[I])...};
    if constexpr (std::is_void_v<R>) {
      (object.*method)(dispatch_detail::Argument<P>::Pass(std::get<I>(held))...);
      return Variant();
    } else {
      return dispatch_detail::ToVariant<R>(
          (object.*method)(dispatch_detail::Argument<P>::Pass(std::get<I>(held))...), VT_I4);
    }
  }
};

// The events a class fires, by DISPID, with the names hosts see.
class EventTable {
 public:
  EventTable& Event(DISPID id, const char* name);
  // Null for an identifier the table does not hold.
  const char* NameOf(DISPID id) const;

 private:
  std::vector<std::pair<DISPID, std::string>> events_;
};
