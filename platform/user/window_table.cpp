/*
 * Owns the record of every window and finds it by handle or by widget. NewWindowRecord makes the
 * record, LinkWidget then ties a widget to it, and DeleteWindowRecord removes both entries. It
 * also counts nested message deliveries and keeps the widget factories by lower-cased class name.
 */
#include <QApplication>
#include <QThread>
#include <unordered_map>

#include "platform/text_encoding.h"
#include "platform/user/internal/window_record.h"

namespace {

struct WindowTable {
  std::map<HWND, std::unique_ptr<WindowRecord>> records;  // handles grow: creation order
  std::unordered_map<const QWidget*, HWND> widgets;
  // Starts at 1, so the first handle is 16, the next 32, and none is null.
  std::uintptr_t next = 1;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

int deliveryDepth = 0;

std::unordered_map<std::string, WindowWidgetFactory>& Factories() {
  static std::unordered_map<std::string, WindowWidgetFactory> factories;
  return factories;
}

}  // namespace

WindowRecord* FindWindowRecord(HWND window) {
  if (!window) return nullptr;
  auto& records = Table().records;
  auto found = records.find(window);
  return found == records.end() ? nullptr : found->second.get();
}

WindowRecord* FindWindowRecord(const QWidget* widget) {
  auto& table = Table();
  // A control's inner widgets (a combo box's line edit, a scroll area's viewport) belong to the
  // window of the nearest widget that has one.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto found = table.widgets.find(w);
    if (found != table.widgets.end()) return FindWindowRecord(found->second);
    // Stops at a top-level widget, so a separate dialog is not taken for part of its parent's
    // window.
    if (w->isWindow()) break;
  }
  return nullptr;
}

WindowRecord& NewWindowRecord() {
  auto& table = Table();
  // Handles are multiples of 16 that never repeat, so no real pointer and no stale handle
  // ever finds a record it was not made for.
  HWND handle = reinterpret_cast<HWND>(table.next++ << 4);
  auto record = std::make_unique<WindowRecord>();
  record->handle = handle;
  WindowRecord& ref = *record;
  table.records.emplace(handle, std::move(record));
  return ref;
}

void LinkWidget(WindowRecord& record, QWidget* widget) {
  record.widget = widget;
  // Keeps the key of the widgets entry, which DeleteWindowRecord needs to erase it.
  record.linkedWidget = widget;
  if (widget) Table().widgets[widget] = record.handle;
}

void DeleteWindowRecord(HWND window) {
  auto& table = Table();
  auto found = table.records.find(window);
  if (found == table.records.end()) return;
  // Taken out of the table first, so lookups made while the record is torn down no longer find it.
  std::unique_ptr<WindowRecord> record = std::move(found->second);
  table.records.erase(found);
  if (record->linkedWidget) table.widgets.erase(record->linkedWidget);
  // The wrapper must not keep a handle to a window that is gone.
  if (record->wrapper) record->wrapper->m_hWnd = nullptr;
}

// A copy in creation order, so callers may destroy windows while they walk it; a handle may then
// be dead when its turn comes.
std::vector<HWND> AllWindows() {
  std::vector<HWND> all;
  for (auto& [handle, record] : Table().records) all.push_back(handle);
  return all;
}

bool OnApplicationThread() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app && QThread::currentThread() == app->thread();
}

// A counter and not a flag, because a handler can start another delivery; Active stays true until
// the outermost scope ends.
DeliveryScope::DeliveryScope() { ++deliveryDepth; }
DeliveryScope::~DeliveryScope() { --deliveryDepth; }
bool DeliveryScope::Active() { return deliveryDepth > 0; }

void RegisterWindowWidgetFactory(const char* className, WindowWidgetFactory factory) {
  Factories()[AsciiLower(className ? className : "")] = std::move(factory);
}

const WindowWidgetFactory* FindWindowWidgetFactory(const char* className) {
  if (!className) return nullptr;
  auto& factories = Factories();
  auto found = factories.find(AsciiLower(className));
  // The pointer stays good when more classes are added, since growing an unordered_map does not
  // move its elements.
  return found == factories.end() ? nullptr : &found->second;
}
