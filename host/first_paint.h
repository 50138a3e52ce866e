#pragma once
class QElapsedTimer;
class HostWindow;

// Prints, once the editor's view has first been painted, the time since the start
// ("first paint: N ms") and closes the window.
void WatchFirstPaint(HostWindow& window, const QElapsedTimer& sinceStart);
