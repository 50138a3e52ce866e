#pragma once

// Registers the window classes of the standard and common controls (Button, Static, Edit,
// ComboBox, ListBox, msctls_progress32, ToolbarWindow32, ReBarWindow32, ComboBoxEx32,
// SysListView32, SysTabControl32) and of the Scintilla editor, so that CreateWindowEx and dialog
// templates make them by name. Idempotent; the control wrappers' Create and the dialogs call it
// themselves.
void InitCommonControls();
