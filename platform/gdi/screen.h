#pragma once

// The screen's logical pixels per inch: the value a test set, else the primary screen's
// (96 without one).
int GetScreenPixelsPerInch();
void SetScreenPixelsPerInch(int pixelsPerInch);
void ResetScreenPixelsPerInch();
