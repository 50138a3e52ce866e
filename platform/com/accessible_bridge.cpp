// The objects windows answer WM_GETOBJECT with, as Qt's accessible interfaces.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>

#include "platform/com/accessible.h"
#include "platform/user/internal/window_record.h"
#include "platform/user/internal/window_widget.h"

namespace {

// Takes ownership of text: the units are copied into the QString before the BSTR is freed. Null
// gives an empty string, so a getter that left its result null needs no special case.
QString ToQString(BSTR text) {
  QString s = QString::fromUtf16(text ? text : u"", text ? static_cast<qsizetype>(SysStringLen(text)) : 0);
  SysFreeString(text);
  return s;
}

// Passed as the child argument of each call, since the bridge asks only about the object itself
// and leaves children to Qt.
const Variant kSelf(static_cast<long>(CHILDID_SELF));

QAccessible::Role RoleOf(long role) {
  static const std::pair<long, QAccessible::Role> kRoles[] = {
      {ROLE_SYSTEM_TITLEBAR, QAccessible::TitleBar},   {ROLE_SYSTEM_MENUBAR, QAccessible::MenuBar},
      {ROLE_SYSTEM_WINDOW, QAccessible::Window},       {ROLE_SYSTEM_CLIENT, QAccessible::Client},
      {ROLE_SYSTEM_TOOLTIP, QAccessible::ToolTip},     {ROLE_SYSTEM_DOCUMENT, QAccessible::Document},
      {ROLE_SYSTEM_PANE, QAccessible::Pane},           {ROLE_SYSTEM_GROUPING, QAccessible::Grouping},
      {ROLE_SYSTEM_TOOLBAR, QAccessible::ToolBar},     {ROLE_SYSTEM_STATICTEXT, QAccessible::StaticText},
      {ROLE_SYSTEM_TEXT, QAccessible::EditableText},   {ROLE_SYSTEM_PUSHBUTTON, QAccessible::Button},
      {ROLE_SYSTEM_CHECKBUTTON, QAccessible::CheckBox}, {ROLE_SYSTEM_COMBOBOX, QAccessible::ComboBox},
      {ROLE_SYSTEM_LIST, QAccessible::List},           {ROLE_SYSTEM_LISTITEM, QAccessible::ListItem},
  };
  for (const auto& [system, qt] : kRoles)
    if (system == role) return qt;
  // A role outside the table is reported as a plain client area.
  return QAccessible::Client;
}

// Each flag is tested on its own, so combined bits carry over together: 0x100004 sets both
// focusable and focused. Bits not listed here are dropped.
QAccessible::State StateOf(long bits) {
  QAccessible::State s;
  s.disabled = (bits & STATE_SYSTEM_UNAVAILABLE) != 0;
  s.selected = (bits & STATE_SYSTEM_SELECTED) != 0;
  s.focused = (bits & STATE_SYSTEM_FOCUSED) != 0;
  s.pressed = (bits & STATE_SYSTEM_PRESSED) != 0;
  s.checked = s.checkable = (bits & STATE_SYSTEM_CHECKED) != 0;
  s.readOnly = (bits & STATE_SYSTEM_READONLY) != 0;
  s.hotTracked = (bits & STATE_SYSTEM_HOTTRACKED) != 0;
  s.invisible = (bits & STATE_SYSTEM_INVISIBLE) != 0;
  s.offscreen = (bits & STATE_SYSTEM_OFFSCREEN) != 0;
  s.focusable = (bits & STATE_SYSTEM_FOCUSABLE) != 0;
  s.selectable = (bits & STATE_SYSTEM_SELECTABLE) != 0;
  s.multiLine = (bits & STATE_SYSTEM_MULTILINE) != 0;
  return s;
}

// A window's widget described by the object the window answers WM_GETOBJECT with, asked for
// when a reader first wants something and until the window has one (Qt makes the interface when
// the widget first shows, before the window's object exists). Without an object Qt's own answers
// for the widget stand. The children are the widgets inside, as Qt finds them, so the windows
// inside the control are reached from it.
class WindowAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  WindowAccessible(QWidget* widget, HWND window) : QAccessibleWidget(widget), window_(window) {}

  QString text(QAccessible::Text t) const override {
    IAccessible* object = Object();
    if (!object) return QAccessibleWidget::text(t);
    // The getters' HRESULTs are not looked at. A call that fails and leaves answer null reads as
    // empty text, not as Qt's own text for the widget.
    BSTR answer = nullptr;
    switch (t) {
      case QAccessible::Name: object->get_accName(kSelf, &answer); break;
      case QAccessible::Description: object->get_accDescription(kSelf, &answer); break;
      case QAccessible::Value: object->get_accValue(kSelf, &answer); break;
      case QAccessible::Help: object->get_accHelp(kSelf, &answer); break;
      case QAccessible::Accelerator: object->get_accKeyboardShortcut(kSelf, &answer); break;
      // Returning here skips ToQString without a leak, because no getter has run and answer is
      // still null.
      default: return QAccessibleWidget::text(t);
    }
    return ToQString(answer);
  }
  QAccessible::Role role() const override {
    IAccessible* object = Object();
    if (!object) return QAccessibleWidget::role();
    Variant role;
    object->get_accRole(kSelf, &role);
    return RoleOf(role.ToLong());
  }
  QAccessible::State state() const override {
    IAccessible* object = Object();
    if (!object) return QAccessibleWidget::state();
    Variant bits;
    object->get_accState(kSelf, &bits);
    return StateOf(bits.ToLong());
  }
  QRect rect() const override {
    IAccessible* object = Object();
    if (!object) return QAccessibleWidget::rect();
    long left = 0, top = 0, width = 0, height = 0;
    // A failed call yields an empty rectangle; Qt's widget geometry is used only when there is no
    // object at all.
    if (FAILED(object->accLocation(&left, &top, &width, &height, kSelf))) return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height));
  }
  QStringList actionNames() const override {
    IAccessible* object = Object();
    if (!object) return QAccessibleWidget::actionNames();
    BSTR action = nullptr;
    object->get_accDefaultAction(kSelf, &action);
    QString name = ToQString(action);
    // At most one action is offered, named by the object's default action. An empty name means
    // there is none, so the list is empty too.
    return name.isEmpty() ? QStringList() : QStringList{name};
  }
  void doAction(const QString& name) override {
    // The name is ignored when there is an object, because the default action is the only one
    // actionNames lists for it.
    if (IAccessible* object = Object())
      object->accDoDefaultAction(kSelf);
    else
      QAccessibleWidget::doAction(name);
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    // The class always inherits the text interface, but readers are told of it only when the
    // window's object also answers IAccessibleEditText. Other windows are thus not presented as
    // text.
    if (t == QAccessible::TextInterface) return Text() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    return QAccessibleWidget::interface_cast(t);
  }

  // --- the editing area's text: character positions over the object's byte offsets ---
  QString text(int start, int end) const override { return Whole().mid(start, end - start); }
  // Counts UTF-16 units, as Position does, so the caret at the end of the text equals this count.
  int characterCount() const override { return static_cast<int>(Whole().size()); }
  int cursorPosition() const override {
    long caret = 0;
    // Without a text object the caret stays 0, which Position maps to 0.
    if (Text()) Text()->get_caretOffset(&caret);
    return Position(caret);
  }
  // There is one selection or none; equal ends mean that nothing is selected.
  int selectionCount() const override {
    long start = 0, end = 0;
    if (Text()) Text()->get_selection(&start, &end);
    return start != end ? 1 : 0;
  }
  void selection(int index, int* start, int* end) const override {
    long from = 0, to = 0;
    // Any index but 0 reports the empty range 0 to 0. The ends are put in order below, so a
    // selection given as 8 to 3 comes out as 3 to 8.
    if (index == 0 && Text()) Text()->get_selection(&from, &to);
    *start = Position(std::min(from, to));
    *end = Position(std::max(from, to));
  }
  // The reader may not move the caret or the selection.
  void setCursorPosition(int) override {}
  // The overrides are required by Qt's text interface, so they exist but do nothing.
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  // Places of single characters are not known through IAccessibleEditText, so this answers an
  // empty rectangle and offsetAtPoint answers -1.
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // Reports an empty run at offset with no attributes.
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }

 private:
  // Fetches both interfaces on first use and keeps them for the life of this object; the members
  // are mutable because the const queries fill them. A failed attempt leaves object_ null, so the
  // next query sends WM_GETOBJECT again. Once object_ is set, the window is not asked again, even
  // if it has been destroyed since.
  IAccessible* Object() const {
    if (!object_ && IsWindow(window_)) {
      AccessibleObjectFromWindow(window_, OBJID_CLIENT, IID_IAccessible, object_.put_void());
      // May leave text_ null, which marks a window that is no editing area.
      if (object_) object_->QueryInterface(IID_IAccessibleEditText, text_.put_void());
    }
    return object_.get();
  }
  // Object() must run first, since it is what fills text_. The pointer is borrowed; text_ keeps
  // the reference.
  IAccessibleEditText* Text() const { return Object() ? text_.get() : nullptr; }
  // Reads the text afresh on every call, so no edit is missed, at the cost of a full copy for each
  // count or position asked.
  std::string Utf8() const {
    CString text;
    if (Text()) Text()->get_text(&text);
    return text.str();
  }
  QString Whole() const { return QString::fromStdString(Utf8()); }
  // Converts a byte offset by decoding the text before it and counting UTF-16 units. In "aéb" the
  // é takes 2 bytes, so offset 3 decodes "aé" and gives 2. Offsets outside the text are clamped:
  // 99 in that 4-byte text becomes 4 and gives 3.
  int Position(long byteOffset) const {
    std::string text = Utf8();
    size_t bytes = static_cast<size_t>(std::clamp<long>(byteOffset, 0, static_cast<long>(text.size())));
    return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes)).size());
  }

  HWND window_;
  mutable ComPtr<IAccessible> object_;
  mutable ComPtr<IAccessibleEditText> text_;
};

// The layer's own windows; the controls' widgets keep Qt's descriptions.
QAccessibleInterface* MakeWindowAccessible(const QString&, QObject* object) {
  auto* widget = dynamic_cast<PlainWindowWidget*>(object);
  WindowRecord* record = widget ? FindWindowRecord(widget) : nullptr;
  // Null tells Qt that this factory does not handle the object, so it looks further. That covers
  // widgets of other classes, widgets without a record, and a record that names a different widget
  // as its own.
  if (!record || record->widget != widget) return nullptr;
  // Qt takes ownership of the interface a factory returns.
  return new WindowAccessible(widget, record->handle);
}

}  // namespace

void InstallAccessibleObjectBridge() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(MakeWindowAccessible);
}
