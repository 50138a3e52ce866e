#pragma once

// Registers the window classes of the standard controls (Button, Static, Edit, ComboBox, ListBox,
// msctls_progress32), so that CreateWindowEx and dialog templates make them by name. Idempotent;
// the control wrappers' Create and the dialogs call it themselves.
void InitCommonControls();
