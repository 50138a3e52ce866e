#pragma once
#include "platform/controls/control_bars.h"
#include "platform/gdi/geometry.h"
#include "platform/user/wnd.h"

class CBitmap;

// Rebars (class "ReBarWindow32"): bands in rows, each holding one child window (a toolbar, a
// combo box) after its gripper. The rebar places and sizes the child windows of its bands; they
// stay children of the window that made them (their notifications go there) and lie above the
// rebar. Inserting a band shows its child, deleting it hides it, and the children hide and show
// with the rebar. Band widths and rows: platform/controls/rebar_layout.h; the widths a layout
// gives become the bands' widths. Dragging a gripper sideways moves the border between the
// band and the one before it and sends RBN_LAYOUTCHANGED to the rebar's parent.
constexpr const char* REBARCLASSNAME = "ReBarWindow32";

constexpr DWORD RBS_VARHEIGHT = 0x0200;
constexpr DWORD RBS_BANDBORDERS = 0x0400;

constexpr UINT RBBS_BREAK = 0x0001;
constexpr UINT RBBS_FIXEDSIZE = 0x0002;
constexpr UINT RBBS_CHILDEDGE = 0x0004;
constexpr UINT RBBS_HIDDEN = 0x0008;
constexpr UINT RBBS_FIXEDBMP = 0x0020;
constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;
constexpr UINT RBBS_NOGRIPPER = 0x0100;

constexpr UINT RBBIM_STYLE = 0x0001;
constexpr UINT RBBIM_TEXT = 0x0004;
constexpr UINT RBBIM_CHILD = 0x0010;
constexpr UINT RBBIM_CHILDSIZE = 0x0020;
constexpr UINT RBBIM_SIZE = 0x0040;
constexpr UINT RBBIM_ID = 0x0100;
constexpr UINT RBBIM_IDEALSIZE = 0x0200;
constexpr UINT RBBIM_LPARAM = 0x0400;

// The fields fMask names are read (set) or written (get); the others stay.
struct REBARBANDINFO {
  UINT cbSize = sizeof(REBARBANDINFO);
  UINT fMask = 0;
  UINT fStyle = 0;
  const char* lpText = nullptr;  // set: UTF-8 text; get: not given back
  HWND hwndChild = nullptr;
  UINT cxMinChild = 0;
  UINT cyMinChild = 0;  // 0: the child's window height
  UINT cx = 0;          // the band's width
  UINT wID = 0;
  UINT cxIdeal = 0;
  LPARAM lParam = 0;
};

constexpr UINT RB_DELETEBAND = WM_USER + 2;   // wp index
constexpr UINT RB_GETRECT = WM_USER + 9;      // wp index, lp RECT* (client coordinates)
constexpr UINT RB_INSERTBAND = WM_USER + 10;  // wp index (-1: at the end), lp REBARBANDINFO*
constexpr UINT RB_SETBANDINFO = WM_USER + 11;
constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;
constexpr UINT RB_GETROWCOUNT = WM_USER + 13;
constexpr UINT RB_GETROWHEIGHT = WM_USER + 14;  // wp index: the height of its row
constexpr UINT RB_SETBKCOLOR = WM_USER + 19;    // lp COLORREF; answers the colour before
constexpr UINT RB_GETBKCOLOR = WM_USER + 20;
constexpr UINT RB_SIZETORECT = WM_USER + 23;  // lp RECT*: lays the bands out across its width
constexpr UINT RB_GETBARHEIGHT = WM_USER + 27;
constexpr UINT RB_GETBANDINFO = WM_USER + 28;
constexpr UINT RB_MINIMIZEBAND = WM_USER + 30;  // wp index
constexpr UINT RB_MAXIMIZEBAND = WM_USER + 31;  // wp index, lp TRUE: to its ideal width
constexpr UINT RB_SHOWBAND = WM_USER + 35;      // wp index, lp show

constexpr UINT RBN_FIRST = static_cast<UINT>(-831);
constexpr UINT RBN_HEIGHTCHANGE = RBN_FIRST - 0;
constexpr UINT RBN_LAYOUTCHANGED = RBN_FIRST - 2;

constexpr COLORREF CLR_DEFAULT = 0xFF000000;  // the rebar's own colour (the dialog face)

class CReBarCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL InsertBand(UINT index, REBARBANDINFO* band);
  BOOL DeleteBand(UINT index);
  UINT GetBandCount() const;
  BOOL SetBandInfo(UINT index, REBARBANDINFO* band);
  BOOL GetBandInfo(UINT index, REBARBANDINFO* band) const;
  BOOL GetRect(UINT index, RECT* rect) const;
  UINT GetRowCount() const;
  UINT GetBarHeight() const;
  BOOL SizeToRect(CRect& rect);
  void MinimizeBand(UINT index);
  void MaximizeBand(UINT index, BOOL ideal = FALSE);
  BOOL ShowBand(UINT index, BOOL show = TRUE);
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const;
};

// The framework's rebar: made with the control-bar styles kept apart from the window's, and
// AddBar, which makes a band of a window with the window's size as the child's minimum.
class CReBar : public CReBarCtrl {
 public:
  BOOL Create(CWnd* parent, DWORD rebarStyle = RBS_BANDBORDERS,
              DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
              UINT id = AFX_IDW_REBAR);
  BOOL AddBar(CWnd* bar, const char* text = nullptr, CBitmap* bitmap = nullptr,
              DWORD bandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
  CReBarCtrl& GetReBarCtrl() { return *this; }
};
