#pragma once
#include "platform/user/messages.h"

// The source view's editor: windows of class "Scintilla" (Scintilla as Debian's QScintilla
// builds it, with its lexers). A Scintilla window takes Scintilla's messages (SCI_...) by
// SendMessage or, faster, through its direct function with its direct pointer (SCI_GETDIRECT-
// FUNCTION, SCI_GETDIRECTPOINTER); the function answers 0 for a window that is gone. It also
// takes, through the direct function, WM_KEYDOWN (the key as typed, past the windows'
// PreTranslateMessage) and WM_NCPAINT (a repaint).
//
// Text is UTF-8 (SC_CP_UTF8) whatever the caller sets: SCI_SETCODEPAGE and
// SCI_STYLESETCHARACTERSET change nothing, so every script shows its own glyphs; positions are
// byte offsets. Missing fonts fall back through fontconfig.
//
// It tells its parent, by WM_COMMAND with its id and handle, SCEN_CHANGE when its text changed,
// SCEN_SETFOCUS and SCEN_KILLFOCUS; by WM_NOTIFY with an SCNotification, SCN_MARGINCLICK. With
// SCI_USEPOPUP 0 a right click shows no menu of its own and sends WM_CONTEXTMENU (the window,
// the screen point) to the parent.

constexpr const char* SCINTILLA_CLASS = "Scintilla";

using SciFnDirect = LRESULT (*)(LPARAM pointer, UINT message, WPARAM wp, LPARAM lp);

// Registration of the window class (also done by InitCommonControls); answers 1.
int Scintilla_RegisterClasses(void* instance);
int Scintilla_ReleaseResources();
// The lexers are linked into the library: nothing to do.
inline void Scintilla_LinkLexers() {}

// Notifications.
constexpr WORD SCEN_KILLFOCUS = 256;
constexpr WORD SCEN_SETFOCUS = 512;
constexpr WORD SCEN_CHANGE = 768;
constexpr UINT SCN_MARGINCLICK = 2010;

struct SCNotification {
  NMHDR nmhdr;
  LPARAM position = 0;  // a byte offset into the text
  int modifiers = 0;    // SCMOD_ bits (QScintilla adds SCMOD_ALT to a Ctrl click)
  int margin = 0;
};

constexpr int SCMOD_SHIFT = 1;
constexpr int SCMOD_CTRL = 2;
constexpr int SCMOD_ALT = 4;

// Messages.
constexpr UINT SCI_GETLENGTH = 2006;
constexpr UINT SCI_SELECTALL = 2013;
constexpr UINT SCI_SETVIEWWS = 2021;
constexpr UINT SCI_GOTOLINE = 2024;
constexpr UINT SCI_SETCODEPAGE = 2037;
constexpr UINT SCI_MARKERDEFINE = 2040;
constexpr UINT SCI_MARKERSETFORE = 2041;
constexpr UINT SCI_MARKERSETBACK = 2042;
constexpr UINT SCI_STYLECLEARALL = 2050;
constexpr UINT SCI_STYLESETFORE = 2051;
constexpr UINT SCI_STYLESETSIZE = 2055;
constexpr UINT SCI_STYLESETFONT = 2056;
constexpr UINT SCI_STYLESETCHARACTERSET = 2066;
constexpr UINT SCI_SETSELFORE = 2067;
constexpr UINT SCI_SETSELBACK = 2068;
constexpr UINT SCI_SETWHITESPACEFORE = 2084;
constexpr UINT SCI_SETSTYLEBITS = 2090;
constexpr UINT SCI_GETCODEPAGE = 2137;
constexpr UINT SCI_GETSELECTIONSTART = 2143;
constexpr UINT SCI_GETSELECTIONEND = 2145;
constexpr UINT SCI_GETLINECOUNT = 2154;
constexpr UINT SCI_SETSEL = 2160;
constexpr UINT SCI_LINEFROMPOSITION = 2166;
constexpr UINT SCI_POSITIONFROMLINE = 2167;
constexpr UINT SCI_CANPASTE = 2173;
constexpr UINT SCI_CANUNDO = 2174;
constexpr UINT SCI_EMPTYUNDOBUFFER = 2175;
constexpr UINT SCI_UNDO = 2176;
constexpr UINT SCI_CUT = 2177;
constexpr UINT SCI_COPY = 2178;
constexpr UINT SCI_PASTE = 2179;
constexpr UINT SCI_SETTEXT = 2181;  // lp the UTF-8 text
constexpr UINT SCI_GETTEXT = 2182;  // wp the buffer's size, lp the buffer; answers the length
constexpr UINT SCI_GETDIRECTFUNCTION = 2184;
constexpr UINT SCI_GETDIRECTPOINTER = 2185;
constexpr UINT SCI_SETFOLDLEVEL = 2222;
constexpr UINT SCI_GETFOLDLEVEL = 2223;
constexpr UINT SCI_GETLASTCHILD = 2224;
constexpr UINT SCI_SHOWLINES = 2226;
constexpr UINT SCI_HIDELINES = 2227;
constexpr UINT SCI_GETLINEVISIBLE = 2228;
constexpr UINT SCI_SETFOLDEXPANDED = 2229;
constexpr UINT SCI_GETFOLDEXPANDED = 2230;
constexpr UINT SCI_TOGGLEFOLD = 2231;
constexpr UINT SCI_SETFOLDFLAGS = 2233;
constexpr UINT SCI_SETMARGINTYPEN = 2240;
constexpr UINT SCI_GETMARGINTYPEN = 2241;
constexpr UINT SCI_SETMARGINWIDTHN = 2242;
constexpr UINT SCI_GETMARGINWIDTHN = 2243;
constexpr UINT SCI_SETMARGINMASKN = 2244;
constexpr UINT SCI_SETMARGINSENSITIVEN = 2246;
constexpr UINT SCI_SETWRAPMODE = 2268;
constexpr UINT SCI_GETWRAPMODE = 2269;
constexpr UINT SCI_SETSCROLLWIDTH = 2274;
constexpr UINT SCI_TAB = 2327;
constexpr UINT SCI_LINELENGTH = 2350;
constexpr UINT SCI_USEPOPUP = 2371;
constexpr UINT SCI_GRABFOCUS = 2400;
constexpr UINT SCI_COLOURISE = 4003;
constexpr UINT SCI_SETPROPERTY = 4004;  // wp the key, lp the value (UTF-8 texts)
constexpr UINT SCI_SETKEYWORDS = 4005;  // wp the set, lp the words
constexpr UINT SCI_SETLEXER = 4001;
constexpr UINT SCI_GETLEXER = 4002;
constexpr UINT SCI_GETSTYLEAT = 2010;  // the style of the byte at wp
constexpr UINT SCI_GETVIEWWS = 2020;
constexpr UINT SCI_STYLEGETFORE = 2481;
constexpr UINT SCI_STYLEGETSIZE = 2485;
constexpr UINT SCI_STYLEGETFONT = 2486;  // lp a buffer of 32 bytes or more; answers the length
constexpr UINT SCI_GETMARGINMASKN = 2245;
constexpr UINT SCI_GETMARGINSENSITIVEN = 2247;
constexpr UINT SCI_GETSCROLLWIDTH = 2275;
constexpr UINT SCI_GETPROPERTY = 4008;  // wp the key, lp a buffer or 0; answers the length

// Values.
constexpr WPARAM SC_CP_UTF8 = 65001;
constexpr WPARAM SCLEX_XML = 5;
constexpr int STYLE_DEFAULT = 32;
constexpr int SC_MARGIN_SYMBOL = 0;
constexpr int SC_MARGIN_NUMBER = 1;
constexpr int SC_WRAP_NONE = 0;
constexpr int SC_WRAP_WORD = 1;
constexpr int SC_FOLDLEVELBASE = 0x400;
constexpr int SC_FOLDLEVELHEADERFLAG = 0x2000;
constexpr int SC_FOLDLEVELNUMBERMASK = 0x0FFF;
constexpr DWORD SC_MASK_FOLDERS = 0xFE000000;
constexpr int SC_MARKNUM_FOLDEREND = 25;
constexpr int SC_MARKNUM_FOLDEROPENMID = 26;
constexpr int SC_MARKNUM_FOLDERMIDTAIL = 27;
constexpr int SC_MARKNUM_FOLDERTAIL = 28;
constexpr int SC_MARKNUM_FOLDERSUB = 29;
constexpr int SC_MARKNUM_FOLDER = 30;
constexpr int SC_MARKNUM_FOLDEROPEN = 31;
constexpr int SC_MARK_VLINE = 9;
constexpr int SC_MARK_LCORNER = 10;
constexpr int SC_MARK_TCORNER = 11;
constexpr int SC_MARK_BOXPLUS = 12;
constexpr int SC_MARK_BOXPLUSCONNECTED = 13;
constexpr int SC_MARK_BOXMINUS = 14;
constexpr int SC_MARK_BOXMINUSCONNECTED = 15;
