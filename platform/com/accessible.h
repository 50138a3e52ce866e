#pragma once
#include "platform/com/dispatch.h"
#include "platform/user/messages.h"

// Accessibility: a window answers WM_GETOBJECT with an object describing it (its name, role,
// state, place) through LresultFromObject. The layer hands that object to Qt's accessibility
// (and so to AT-SPI on Linux) for the window's widget; the tree of objects is the tree of
// windows, so whatever lies inside the control window is reached from it. Locations are asked
// for each time a reader wants one.

// WM_GETOBJECT's object identifiers (lParam) and the child identifier of the object itself.
constexpr LONG OBJID_WINDOW = 0;
constexpr LONG OBJID_CLIENT = -4;
constexpr LONG CHILDID_SELF = 0;

// Roles and states, with their Windows values.
constexpr LONG ROLE_SYSTEM_TITLEBAR = 1;
constexpr LONG ROLE_SYSTEM_MENUBAR = 2;
constexpr LONG ROLE_SYSTEM_WINDOW = 9;
constexpr LONG ROLE_SYSTEM_CLIENT = 10;
constexpr LONG ROLE_SYSTEM_TOOLTIP = 13;
constexpr LONG ROLE_SYSTEM_DOCUMENT = 15;
constexpr LONG ROLE_SYSTEM_PANE = 16;
constexpr LONG ROLE_SYSTEM_GROUPING = 20;
constexpr LONG ROLE_SYSTEM_TOOLBAR = 22;
constexpr LONG ROLE_SYSTEM_STATICTEXT = 41;
constexpr LONG ROLE_SYSTEM_TEXT = 42;
constexpr LONG ROLE_SYSTEM_PUSHBUTTON = 43;
constexpr LONG ROLE_SYSTEM_CHECKBUTTON = 44;
constexpr LONG ROLE_SYSTEM_COMBOBOX = 46;
constexpr LONG ROLE_SYSTEM_LIST = 33;
constexpr LONG ROLE_SYSTEM_LISTITEM = 34;

constexpr LONG STATE_SYSTEM_UNAVAILABLE = 0x1;
constexpr LONG STATE_SYSTEM_SELECTED = 0x2;
constexpr LONG STATE_SYSTEM_FOCUSED = 0x4;
constexpr LONG STATE_SYSTEM_PRESSED = 0x8;
constexpr LONG STATE_SYSTEM_CHECKED = 0x10;
constexpr LONG STATE_SYSTEM_READONLY = 0x40;
constexpr LONG STATE_SYSTEM_HOTTRACKED = 0x80;
constexpr LONG STATE_SYSTEM_INVISIBLE = 0x8000;
constexpr LONG STATE_SYSTEM_OFFSCREEN = 0x10000;
constexpr LONG STATE_SYSTEM_FOCUSABLE = 0x100000;
constexpr LONG STATE_SYSTEM_SELECTABLE = 0x200000;
constexpr LONG STATE_SYSTEM_MULTILINE = 0x200;  // the layer's use of the bit: a text of lines

// The accessible object. child is VT_I4 (CHILDID_SELF for the object itself); texts are new
// BSTRs the caller frees (null is an empty text); roles and states come back as VT_I4.
class IAccessible : public IDispatch {
 public:
  virtual HRESULT get_accParent(IDispatch** parent) = 0;
  virtual HRESULT get_accChildCount(long* count) = 0;
  virtual HRESULT get_accChild(Variant child, IDispatch** result) = 0;
  virtual HRESULT get_accName(Variant child, BSTR* name) = 0;
  virtual HRESULT get_accValue(Variant child, BSTR* value) = 0;
  virtual HRESULT get_accDescription(Variant child, BSTR* description) = 0;
  virtual HRESULT get_accRole(Variant child, Variant* role) = 0;
  virtual HRESULT get_accState(Variant child, Variant* state) = 0;
  virtual HRESULT get_accHelp(Variant child, BSTR* help) = 0;
  virtual HRESULT get_accHelpTopic(BSTR* helpFile, Variant child, long* topic) = 0;
  virtual HRESULT get_accKeyboardShortcut(Variant child, BSTR* shortcut) = 0;
  virtual HRESULT get_accFocus(Variant* child) = 0;
  virtual HRESULT get_accSelection(Variant* children) = 0;
  virtual HRESULT get_accDefaultAction(Variant child, BSTR* action) = 0;
  virtual HRESULT accSelect(long flags, Variant child) = 0;
  // Screen pixels.
  virtual HRESULT accLocation(long* left, long* top, long* width, long* height, Variant child) = 0;
  virtual HRESULT accNavigate(long direction, Variant start, Variant* end) = 0;
  virtual HRESULT accHitTest(long left, long top, Variant* child) = 0;
  virtual HRESULT accDoDefaultAction(Variant child) = 0;
  virtual HRESULT put_accName(Variant child, BSTR name) = 0;
  virtual HRESULT put_accValue(Variant child, BSTR value) = 0;

 protected:
  ~IAccessible() = default;
};

// What an accessible object of an editing area answers besides IAccessible: its whole text and
// where the caret and the selection are in it. The text is UTF-8 and positions are byte offsets
// into it (the layer gives readers character positions).
class IAccessibleEditText : public IUnknown {
 public:
  virtual HRESULT get_text(CString* text) = 0;
  virtual HRESULT get_caretOffset(long* offset) = 0;
  // start == end when nothing is selected.
  virtual HRESULT get_selection(long* start, long* end) = 0;

 protected:
  ~IAccessibleEditText() = default;
};

extern const IID IID_IAccessible;
extern const IID IID_IAccessibleEditText;

// The answer of WM_GETOBJECT for an object: the result holds a reference to it until
// ObjectFromLresult takes it out (once). 0 for a null object or an interface it does not have.
LRESULT LresultFromObject(REFIID iid, WPARAM wp, IUnknown* object);
HRESULT ObjectFromLresult(LRESULT result, REFIID iid, WPARAM wp, void** object);
// Sends WM_GETOBJECT to the window and takes the object out of its answer; E_FAIL when it
// answers with none.
HRESULT AccessibleObjectFromWindow(HWND window, LONG objectId, REFIID iid, void** object);
// Lets Qt's accessibility reach the objects of the windows; idempotent. The control and the
// editing window call it before they first answer WM_GETOBJECT.
void InstallAccessibleObjectBridge();
