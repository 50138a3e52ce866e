/*
 * Checks the table that ties automation names and ids to the member functions of a C++ class, and
 * the depth count behind CoInitialize. A sample object builds its map once and forwards
 * GetIDsOfNames and Invoke to it; two helpers wrap the property forms of Invoke. Values travel as
 * Variants, which the map converts to and from the types of the member functions. Most ids follow
 * from the order of registration, so moving an entry changes the ids that the tests use.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/com/co_initialize.h"
#include "platform/com/dispatch.h"

namespace {

// An automation object with one member of each kind the table serves.
class Sample : public IDispatch {
 public:
  CString text = "first";
  BOOL flag = FALSE;
  long number = 7;
  // Methods leave a trace here, so a test can tell which ran and with what arguments.
  std::vector<std::string> calls;

  CString GetText() { return text; }
  void SetText(const char* value) { text = value; }
  BOOL GetFlag() { return flag; }
  void SetFlag(BOOL value) { flag = value; }
  long GetNumber() { return number; }
  void SetNumber(long value) { number = value; }
  BSTR GetVersion() { return SysAllocStringUtf8("1.7.1.0"); }
  void Insert(const char* a, const char* b) { calls.push_back(std::string(a) + "|" + b); }
  CString Current() { return "a,c"; }
  void Fail() { throw std::runtime_error("no editor"); }
  void About() { calls.push_back("about"); }

  // Built on the first call and shared by the instances from then on. It holds member pointers and
  // no object, which is why Invoke hands it *this.
  static const DispatchMap<Sample>& Map() {
    static const DispatchMap<Sample> map = [] {
      DispatchMap<Sample> m;
      // Places give the ids: Value 1, Flag 2, AboutBox fills place 3, Number 4, Version 5,
      // InsertPair fills place 6 but answers to 123, CurrentStyles 7 and Fail 8. A null setter
      // makes a property read-only.
      m.Property("Value", &Sample::GetText, &Sample::SetText, VT_BSTR)
          .Property("Flag", &Sample::GetFlag, &Sample::SetFlag, VT_BOOL)
          .Method("AboutBox", &Sample::About, DISPID_ABOUTBOX)  // a fixed id still takes a place
          .Property("Number", &Sample::GetNumber, &Sample::SetNumber, VT_I4)
          .Property("Version", &Sample::GetVersion, nullptr, VT_BSTR)
          .Method("InsertPair", &Sample::Insert, 123)
          .Method("CurrentStyles", &Sample::Current)
          .Method("Fail", &Sample::Fail);
      return m;
    }();
    return map;
  }

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The counts are fixed because the tests keep the object on the stack and nothing may delete it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* c) override { *c = 0; return S_OK; }
  HRESULT GetTypeInfo(UINT, LCID, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, const char* const* names, UINT count, LCID, DISPID* ids) override {
    return Map().GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, Variant* r, EXCEPINFO* e, UINT*) override {
    return Map().Invoke(*this, id, flags, p, r, e);
  }
};

HRESULT Get(Sample& s, DISPID id, Variant& out) {
  return s.Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &out, nullptr, nullptr);
}
HRESULT Put(Sample& s, DISPID id, Variant v) {
  // A put carries its new value as the single argument.
  DISPPARAMS p{{std::move(v)}};
  return s.Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(Dispatch, IdsArePositionsInTheMapUnlessAMemberNamesItsOwn) {
  Sample s;
  struct Case {
    const char* name;
    DISPID id;
  } cases[] = {{"Value", 1}, {"flag", 2}, {"ABOUTBOX", DISPID_ABOUTBOX}, {"Number", 4},
               {"Version", 5}, {"InsertPair", 123}, {"CurrentStyles", 7}, {"Missing", DISPID_UNKNOWN}};
  for (const Case& c : cases) {
    // Starts at 0, so the unknown name proves that DISPID_UNKNOWN was written along with the
    // error. "flag" and "ABOUTBOX" show that case does not matter.
    DISPID id = 0;
    const char* names[] = {c.name};
    HRESULT hr = s.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    EXPECT_EQ(id, c.id) << c.name;
    EXPECT_EQ(hr, c.id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK) << c.name;
  }
}

TEST(Dispatch, PropertiesConvertTheirValuesAndReadOnlyOnesRefuseAPut) {
  Sample s;
  Variant v;
  ASSERT_EQ(Put(s, 1, Variant("h\xC3\xA9llo")), S_OK);
  EXPECT_EQ(s.text, "h\xC3\xA9llo");
  ASSERT_EQ(Get(s, 1, v), S_OK);
  EXPECT_EQ(v.Type(), VT_BSTR);
  EXPECT_EQ(v.ToBstr().ToUtf8(), "h\xC3\xA9llo");

  ASSERT_EQ(Put(s, 2, Variant(true)), S_OK);
  // The setter receives 1, the Win32 TRUE, and not the -1 that automation uses for true.
  EXPECT_EQ(s.flag, TRUE);
  ASSERT_EQ(Get(s, 2, v), S_OK);
  EXPECT_EQ(v.Type(), VT_BOOL);
  ASSERT_EQ(Put(s, 4, Variant("42")), S_OK);  // a text for an integer is read as a number
  EXPECT_EQ(s.number, 42);
  ASSERT_EQ(Get(s, 4, v), S_OK);
  EXPECT_EQ(v, Variant(42L));

  ASSERT_EQ(Get(s, 5, v), S_OK);  // a BSTR answer is read and freed
  EXPECT_EQ(v.ToBstr().ToUtf8(), "1.7.1.0");
  EXPECT_EQ(Put(s, 5, Variant("2.0")), CTL_E_SETNOTSUPPORTED);
  EXPECT_EQ(Get(s, 999, v), DISP_E_MEMBERNOTFOUND);
  DISPPARAMS two{{Variant(1L), Variant(2L)}};
  // A put takes exactly one value; two are refused by count.
  EXPECT_EQ(s.Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &two, nullptr, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
}

TEST(Dispatch, MethodsTakeTheirArgumentsInOrderAndAFailureBecomesAnException) {
  Sample s;
  // The arguments stand in call order here, so "a" becomes the first parameter. Native COM lists
  // them last first.
  DISPPARAMS pair{{Variant("a"), Variant("b")}};
  EXPECT_EQ(s.Invoke(123, IID_NULL, 0, DISPATCH_METHOD, &pair, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(s.calls, std::vector<std::string>{"a|b"});
  DISPPARAMS one{{Variant("a")}};
  EXPECT_EQ(s.Invoke(123, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
  Variant answer;
  // Both flags together leave open whether the member is a method or a property, and the method is
  // still found. Null parameters count as no arguments.
  EXPECT_EQ(s.Invoke(7, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr, &answer, nullptr, nullptr), S_OK);
  EXPECT_EQ(answer.ToBstr().ToUtf8(), "a,c");
  EXCEPINFO why;
  // The C++ exception stops at the map: Invoke returns an error code, and the text of what() lands
  // in the description.
  EXPECT_EQ(s.Invoke(8, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, &why, nullptr), DISP_E_EXCEPTION);
  EXPECT_EQ(why.description, "no editor");
}

TEST(CoInitialize, CountsEachThreadsCallsAndNeverGoesBelowNone) {
  // The thread may already be initialized when this test starts, so the checks compare with this
  // depth instead of with zero.
  int before = CoInitializeDepth();
  EXPECT_EQ(CoInitialize(nullptr), before == 0 ? S_OK : S_FALSE);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(CoInitializeDepth(), before + 2);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitializeDepth(), before);
  // The depth is back at its first value here, so this loop makes two calls too many. Starting
  // from 0, both find nothing to undo and the depth stays 0.
  for (int i = 0; i < before + 2; ++i) CoUninitialize();
  EXPECT_EQ(CoInitializeDepth(), 0);
}
