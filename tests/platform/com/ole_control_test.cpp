/*
 * Exercises the ActiveX control base class through a small control that logs its own life. Hosts
 * reach its members by name through the dispatch map, hear events through sinks, store its
 * properties in a bag or a stream, and place its window through a site. Event arguments go through
 * the sinks by reference, so an answer written by a sink comes back to the member that fired the
 * event. Controls are reference counted and made with new, and the ComPtr that attaches one takes
 * over its first reference.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/com/class_factory.h"
#include "platform/com/object_safety.h"
#include "platform/com/ole_control.h"
#include "tests/support/window_input.h"

namespace {

// A control with two persistent texts, a read-only property, one method, one event with a
// by-reference argument, and a record of its window's life.
class TestControl : public COleControl {
 public:
  // Static, because the destructor writes to it and the tests read it after the control is gone.
  // It is shared by the controls of this program, so a test that compares it clears it first.
  static inline std::vector<std::string> log;
  // Differs from the stored default, which is empty, so a reset to defaults can be told from a
  // value left untouched.
  CString value = "start";
  CString lang = "en";
  DWORD versionSeen = 0;

  ~TestControl() override { log.push_back("deleted"); }

  CString GetValue() { return value; }
  // The order matters: sinks are asked first, and a refusal leaves value and modified flag as they
  // were. They are told of the change after it is made, so a sink that reads the property then
  // finds the new text. The id 1 is the place of Value in the dispatch map.
  void SetValue(const char* v) {
    if (!BoundPropertyRequestEdit(1)) return;
    value = v;
    SetModifiedFlag();
    BoundPropertyChanged(1);
  }
  CString GetLang() { return lang; }
  void SetLang(const char* v) { lang = v; }
  CString GetVersion() { return "1.7.1.0"; }
  // Fires SOAPCall(sID, sRequest, &sResponse) and answers what the host left.
  CString Ask(const char* id) {
    // The third argument starts empty and is the one a sink may replace; with no sink the answer
    // is therefore an empty text.
    std::vector<Variant> args{Variant(id), Variant("<request/>"), Variant("")};
    // The id has to match the entry in the event map, which supplies the name that sinks receive.
    FireEvent(4, args);
    return args[2].ToBstr().ToUtf8();
  }

  const DispatchTable& GetDispatchMap() const override {
    // Value, Lang and Version get the ids 1, 2 and 3 from their places, while Ask names its own.
    static const DispatchMap<TestControl> map = [] {
      DispatchMap<TestControl> m;
      m.Property("Value", &TestControl::GetValue, &TestControl::SetValue, VT_BSTR)
          .Property("Lang", &TestControl::GetLang, &TestControl::SetLang, VT_BSTR)
          .Property("Version", &TestControl::GetVersion, nullptr, VT_BSTR)
          .Method("Ask", &TestControl::Ask, 120);
      return m;
    }();
    return map;
  }
  const EventTable& GetEventMap() const override {
    static const EventTable table = EventTable().Event(4, "SOAPCall").Event(9, "ModeChange");
    return table;
  }
  // One routine serves loading, saving and resetting, with the direction decided by px. Loading a
  // bag marked 0x00010006 leaves that number in versionSeen, while saving writes 0x00010007.
  void DoPropExchange(CPropExchange* px) override {
    ExchangeVersion(px, 0x00010007);
    versionSeen = px->GetVersion();
    // The last argument is the value used when the stored data lacks the name. The fields are
    // handed over directly, so loading asks no property sink and does not go through SetValue.
    PX_String(px, "Value", value, CString(""));
    PX_String(px, "Lang", lang, CString("en"));
  }
  void SetReady(LONG state) { InternalSetReadyState(state); }
  void FireReady() { FireReadyStateChange(); }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override {
    // Logged before the base class acts, so the entry stands even if creation fails there.
    log.push_back("created");
    return COleControl::OnCreate(cs);
  }
  void OnDestroy() override {
    log.push_back("destroyed");
    COleControl::OnDestroy();
  }
};

class Site : public ControlSite {
 public:
  bool userMode = true;
  HWND container = nullptr;
  bool GetAmbientUserMode() override { return userMode; }
  HWND GetContainerWindow() override { return container; }
  // Edges in the container's client coordinates: a window of 300 by 200 with its corner at 5, 6.
  RECT GetControlRect() override { return RECT{5, 6, 305, 206}; }
  bool GetHostPageCookie(CString& cookie) override {
    cookie = "a=1";
    return true;
  }
};

// Holds a copy of the arguments, because the vector a sink receives is shared and later sinks may
// change it.
struct Event {
  DISPID id;
  std::string name;
  std::vector<Variant> args;
};

}  // namespace

TEST(OleControl, HostsReachPropertiesAndMethodsByName) {
  auto control = ComPtr<TestControl>::Attach(new TestControl);
  EXPECT_EQ(control->SetProperty("value", Variant("<p>x</p>")), S_OK);
  Variant v;
  EXPECT_EQ(control->GetProperty("VALUE", v), S_OK);
  EXPECT_EQ(v.ToBstr().ToUtf8(), "<p>x</p>");
  EXPECT_TRUE(control->IsModified());
  EXPECT_EQ(control->SetProperty("Version", Variant("9")), CTL_E_SETNOTSUPPORTED);
  EXPECT_EQ(control->SetProperty("Nothing", Variant("9")), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(control->CallMethod("Ask", {Variant("X-lib")}, &v), S_OK);
  EXPECT_EQ(v.ToBstr().ToUtf8(), "");  // no sink answered
  ComPtr<IDispatch> dispatch;
  EXPECT_EQ(control->QueryInterface(IID_IDispatch, dispatch.put_void()), S_OK);
  // Starts as a non-null value so that the check below shows the failed query itself writing null.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(control->QueryInterface(IID_IObjectSafety, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

TEST(OleControl, EventsReachEverySinkAndByReferenceArgumentsComeBack) {
  auto control = ComPtr<TestControl>::Attach(new TestControl);
  std::vector<Event> heard;
  control->AdviseEvents([&](DISPID id, const char* name, std::vector<Variant>& args) {
    heard.push_back({id, name, args});
  });
  // The returned number identifies this sink and is what UnadviseEvents needs.
  DWORD answering = control->AdviseEvents([](DISPID, const char*, std::vector<Variant>& args) {
    args[2] = Variant("<response/>");
  });
  // A sink that throws: what it wrote is dropped and the control goes on.
  control->AdviseEvents([](DISPID, const char*, std::vector<Variant>& args) {
    args[2] = Variant("broken");
    throw std::runtime_error("host failure");
  });
  // The answer of the second sink survives, although the third overwrote it with "broken" before
  // throwing.
  EXPECT_EQ(control->Ask("X-lib"), "<response/>");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].id, 4);
  EXPECT_EQ(heard[0].name, "SOAPCall");
  EXPECT_EQ(heard[0].args[0].ToBstr().ToUtf8(), "X-lib");
  EXPECT_TRUE(control->UnadviseEvents(answering));
  // The number is spent after the first call, so a second disconnect reports failure.
  EXPECT_FALSE(control->UnadviseEvents(answering));
  // The throwing sink is still connected, but its text is dropped again, so the argument keeps its
  // empty start.
  EXPECT_EQ(control->Ask("X-lib"), "");
}

TEST(OleControl, ASinkThatDisconnectsAnotherDuringAnEventStopsItAtOnce) {
  auto control = ComPtr<TestControl>::Attach(new TestControl);
  int second = 0;
  DWORD later = 0;
  // Captures the number by reference, since the sink it removes is connected afterwards. The test
  // relies on sinks being called in the order they were connected: this one has to run first to
  // cut off the other.
  control->AdviseEvents([&](DISPID, const char*, std::vector<Variant>&) { control->UnadviseEvents(later); });
  later = control->AdviseEvents([&](DISPID, const char*, std::vector<Variant>&) { ++second; });
  control->Ask("X-a");
  EXPECT_EQ(second, 0);
}

TEST(OleControl, ReadyStateFiresWhenItChangesAndWhenAsked) {
  auto control = ComPtr<TestControl>::Attach(new TestControl);
  std::vector<long> states;
  control->AdviseEvents([&](DISPID id, const char* name, std::vector<Variant>& args) {
    if (id == DISPID_READYSTATECHANGE && std::string(name) == "ReadyStateChange")
      states.push_back(args[0].ToLong());
  });
  EXPECT_EQ(control->GetReadyState(), READYSTATE_COMPLETE);  // as the framework starts
  control->SetReady(READYSTATE_LOADING);
  control->SetReady(READYSTATE_LOADING);
  control->SetReady(READYSTATE_COMPLETE);
  control->FireReady();
  // The first change gives 1, the repeated state gives nothing, the change to complete gives 4,
  // and the direct request gives 4 again without a change.
  EXPECT_EQ(states, (std::vector<long>{1, 4, 4}));
}

TEST(OleControl, PropertySinksMayRefuseAnEditAndHearOfChanges) {
  auto control = ComPtr<TestControl>::Attach(new TestControl);
  std::vector<DISPID> changed;
  bool allow = false;
  // The first callback is the vote, where S_OK allows the edit and S_FALSE refuses it; the second
  // hears of finished changes. The flag is captured by reference, so the test can change its mind
  // later.
  control->AdvisePropertyNotify({[&](DISPID) { return allow ? S_OK : S_FALSE; },
                                 [&](DISPID id) { changed.push_back(id); }});
  control->SetProperty("Value", Variant("refused"));
  EXPECT_EQ(control->value, "start");
  allow = true;
  control->SetProperty("Value", Variant("taken"));
  EXPECT_EQ(control->value, "taken");
  // One entry for two attempts: the refused edit was not announced.
  EXPECT_EQ(changed, std::vector<DISPID>{1});
}

TEST(OleControl, PersistenceRoundTripsThroughTheBagAndTheStreamAndResets) {
  auto control = ComPtr<TestControl>::Attach(new TestControl);
  PropertyBag params;
  // Written in capitals to show that the bag finds names regardless of case.
  params.Write("VALUE", Variant("<p>\xC3\xA0</p>"));
  params.Write("_Version", Variant(0x00010006L));
  ASSERT_EQ(control->Load(params), S_OK);
  EXPECT_EQ(control->value, "<p>\xC3\xA0</p>");
  EXPECT_EQ(control->lang, "en");  // missing: the default
  EXPECT_EQ(control->versionSeen, 0x00010006u);
  // Filling the properties from storage does not count as an edit.
  EXPECT_FALSE(control->IsModified());

  control->lang = "de";
  PropertyBag saved;
  ASSERT_EQ(control->Save(saved, TRUE), S_OK);
  Variant v;
  EXPECT_EQ(saved.Read("Lang", v), S_OK);
  EXPECT_EQ(v.ToBstr().ToUtf8(), "de");
  EXPECT_EQ(saved.Read("_Version", v), S_OK);
  // Saving writes the control's present version, not the older one it was loaded from.
  EXPECT_EQ(v.ToLong(), 0x00010007);

  std::string stream;
  ASSERT_EQ(control->SaveStream(stream, TRUE), S_OK);
  auto copy = ComPtr<TestControl>::Attach(new TestControl);
  ASSERT_EQ(copy->LoadStream(stream), S_OK);
  EXPECT_EQ(copy->value, control->value);
  EXPECT_EQ(copy->lang, "de");
  // Two bytes short, the stream is rejected. The language staying "de" shows that a failed load
  // does not fall back to the defaults.
  EXPECT_EQ(copy->LoadStream(stream.substr(0, stream.size() - 2)), E_FAIL);
  EXPECT_EQ(copy->lang, "de");  // nothing loaded

  ASSERT_EQ(copy->InitNew(), S_OK);
  // The stored default, not the "start" that a new control holds.
  EXPECT_EQ(copy->value, "");
  EXPECT_EQ(copy->lang, "en");
}

TEST(OleControl, TheSiteGivesAmbientsAndTheWindowInPlace) {
  TestControl::log.clear();
  LoggingWnd container;
  container.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
  // Declared before the control, which is given its address, so the site is still there when the
  // control goes.
  Site site;
  site.container = container.m_hWnd;
  auto control = ComPtr<TestControl>::Attach(new TestControl);
  EXPECT_TRUE(control->AmbientUserMode());  // no site yet
  // Without a site there is no container to put a window in, so activation fails.
  EXPECT_EQ(control->OnActivateInPlace(TRUE, nullptr), E_FAIL);
  control->SetClientSite(&site);
  site.userMode = false;
  EXPECT_FALSE(control->AmbientUserMode());
  CString cookie;
  EXPECT_TRUE(control->GetClientSite()->GetHostPageCookie(cookie));
  EXPECT_EQ(cookie, "a=1");

  ASSERT_EQ(control->OnActivateInPlace(TRUE, nullptr), S_OK);
  ASSERT_NE(control->m_hWnd, nullptr);
  EXPECT_TRUE(control->IsUIActive());
  EXPECT_EQ(GetParent(control->m_hWnd), container.m_hWnd);
  RECT r;
  control->GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates; the corner has to be converted to the container's
  // own before it can equal the 5 from the site's rectangle.
  POINT corner{r.left, r.top};
  container.ScreenToClient(&corner);
  EXPECT_EQ(corner.x, 5);
  EXPECT_EQ(r.right - r.left, 300);
  control->SetRectInContainer(RECT{0, 0, 100, 40});
  control->GetWindowRect(&r);
  EXPECT_EQ(r.bottom - r.top, 40);
  // The last release destroys the window while the object is whole, then the object.
  control = ComPtr<TestControl>();
  EXPECT_EQ(TestControl::log, (std::vector<std::string>{"created", "destroyed", "deleted"}));
}

TEST(OleControl, AFactoryMakesItsControlByProgIDAndKnowsWhenTheModuleMayGo) {
  // Static, so the factory outlives the test. The lookup returns this very object and ignores the
  // case of the name.
  static COleObjectFactory factory("Test.Control", [] { return new TestControl; });
  EXPECT_EQ(COleObjectFactory::Find("test.control"), &factory);
  EXPECT_EQ(COleObjectFactory::Find("Other.Control"), nullptr);
  // The later checks are relative to this count, so controls still alive elsewhere do not upset
  // them.
  int before = LiveControlCount();
  {
    ComPtr<COleControl> made = factory.CreateInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(LiveControlCount(), before + 1);
    EXPECT_EQ(COleObjectFactory::CanUnloadNow(), S_FALSE);
  }
  EXPECT_EQ(LiveControlCount(), before);
  // A lock keeps the module loaded even with no control alive; taking it back leaves the live
  // controls to decide.
  factory.LockServer(TRUE);
  EXPECT_EQ(COleObjectFactory::CanUnloadNow(), S_FALSE);
  factory.LockServer(FALSE);
  EXPECT_EQ(COleObjectFactory::CanUnloadNow(), before == 0 ? S_OK : S_FALSE);
}
