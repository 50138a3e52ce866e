#pragma once

// Marks an entry point of the component. Every library is built with hidden visibility, so a
// function of libquillnote.so is visible to its hosts only when its declaration carries this.
#define QN_EXPORT __attribute__((visibility("default")))

// The component's entry points for a desktop host: plain C over UTF-8 texts, so that a host needs
// none of the component's classes. A host runs a Qt application on its user-interface thread and
// calls every entry point there; the editor lives in a widget the host gives it.
//
//   QnEditor* editor = QnCreateEditor("Quillnote.XHTMLEditor");
//   QnSetAmbient(editor, 1, nullptr);               // not designed, in no HTML page
//   QnLoadProperties(editor, names, values, count);  // an object tag's PARAM list
//   QnSetTextProperty(editor, "Value", markup);
//   QnShowEditor(editor, widget, 0, 0, width, height);
//   ... the application's loop runs ...
//   char* value = QnGetTextProperty(editor, "Value");
//   QnFreeText(value);
//   QnReleaseEditor(editor);
extern "C" {

// One editor instance as its host holds it.
typedef struct QnEditor QnEditor;

// A new editor of the class the ProgID names ("Quillnote.XHTMLEditor", any case); null for a
// name the component does not make.
QN_EXPORT QnEditor* QnCreateEditor(const char* progId);
// Lets the editor go: its window and every child window are destroyed first.
QN_EXPORT void QnReleaseEditor(QnEditor* editor);
// 0 when no editor lives, so that the host may unload the component; 1 otherwise.
QN_EXPORT int QnCanUnloadNow(void);

// The properties a host keeps for the editor, as an object tag's PARAM elements: count names and
// texts, loaded by the editor's property exchange before its window exists (names absent from
// the list take their defaults). 0 on success.
QN_EXPORT int QnLoadProperties(QnEditor* editor, const char* const* names,
                               const char* const* values, int count);
// The persisted properties as name/text pairs, each handed to the callback in order; the texts
// live only during the call. The proxy password is never among them. 0 on success.
typedef void (*QnPropertyCallback)(void* context, const char* name, const char* value);
QN_EXPORT int QnSaveProperties(QnEditor* editor, QnPropertyCallback callback, void* context);

// A property by its automation name (any case): texts as UTF-8, flags and numbers as integers
// (a flag is on when not 0). 0 on success; a negative result is the object model's error (an
// unknown name, a read-only property).
QN_EXPORT int QnSetTextProperty(QnEditor* editor, const char* name, const char* value);
QN_EXPORT int QnSetIntProperty(QnEditor* editor, const char* name, long value);
// The property as text (a flag as "True" or "False", a number in decimal), allocated by the
// component and freed with QnFreeText; null for an unknown name.
QN_EXPORT char* QnGetTextProperty(QnEditor* editor, const char* name);
QN_EXPORT void QnFreeText(char* text);

// What the host's container says of itself, read by the property exchange and the window's
// creation, so given before them: userMode 0 while the host is being designed (the editor then
// makes no editing window); pageCookie, when not null, the cookie of the HTML page the editor
// sits in (the control then counts as hosted in a page). A new editor has user mode and no page.
QN_EXPORT void QnSetAmbient(QnEditor* editor, int userMode, const char* pageCookie);

// Shows the editor inside the host's widget (a QWidget*) at the rectangle, in that widget's
// coordinates: the control window and its children are made. 0 on success.
QN_EXPORT int QnShowEditor(QnEditor* editor, void* hostWidget, int x, int y, int width,
                           int height);
QN_EXPORT void QnMoveEditor(QnEditor* editor, int x, int y, int width, int height);

// The editor's events, each with its DISPID, its name and its arguments as texts; the texts live
// only during the call. Answers a cookie for QnUnadviseEvents, 0 when none was connected.
typedef void (*QnEventCallback)(void* context, int dispid, const char* name, int count,
                                const char* const* arguments);
QN_EXPORT unsigned QnAdviseEvents(QnEditor* editor, QnEventCallback callback, void* context);
QN_EXPORT int QnUnadviseEvents(QnEditor* editor, unsigned cookie);

}  // extern "C"
