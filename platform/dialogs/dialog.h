#pragma once
#include <memory>
#include <vector>

#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/modal_hook.h"
#include "platform/gdi/font.h"
#include "platform/user/wnd.h"

class CBitmap;
class CDataExchange;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// A dialog made from a template: its controls are child windows found by id. Modal with DoModal
// (EndDialog ends it and DoModal answers the result), or modeless with Create (the caller
// destroys it). Enter presses the default push button (IDOK when there is none), Escape and the
// close box send IDCANCEL; IDOK runs OnOK (data exchange, then EndDialog(IDOK)), IDCANCEL runs
// OnCancel (EndDialog(IDCANCEL)).
//
// A dialog of the engine derives from CDialog with its template:
//
//   class CAboutDialog : public CDialog {
//    public:
//     explicit CAboutDialog(CWnd* parent) : CDialog(AboutTemplate(), parent) {}
//     BOOL OnInitDialog() override { CDialog::OnInitDialog(); ...; return TRUE; }
//     void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 207, text); }
//     BOOL OnCommand(WPARAM wp, LPARAM lp) override { ...; return CDialog::OnCommand(wp, lp); }
//   };
//
// With a modal hook set (modal_hook.h) DoModal hands the running dialog to the hook.
class CDialog : public CWnd {
 public:
  explicit CDialog(const DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
  ~CDialog() override;

  // -1 when the dialog cannot be made (no application object, not its thread).
  virtual INT_PTR DoModal();
  BOOL Create(CWnd* parent = nullptr);
  void EndDialog(int result);
  bool IsEnded() const { return ended_; }

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* dx);
  // save TRUE: the controls into the members; FALSE: the members into the controls.
  BOOL UpdateData(BOOL save = TRUE);

  void SetDefID(UINT id);
  DWORD GetDefID();
  void GotoDlgCtrl(CWnd* control);
  void MapDialogRect(RECT* rect) const;
  SIZE GetBaseUnits() const { return baseUnits_; }
  const DialogTemplate& Template() const { return template_; }
  CWnd* GetParentWindow() const { return parent_; }
  void SetParentWindow(CWnd* parent) { parent_ = parent; }

  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

 protected:
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 private:
  bool CreateFromTemplate(bool modal);
  void RunModal();

  const DialogTemplate& template_;
  CWnd* parent_;
  SIZE baseUnits_{1, 1};
  CFont font_;
  std::vector<std::unique_ptr<CBitmap>> images_;
  bool ended_ = false;
  int result_ = -1;
  void* loop_ = nullptr;  // the running modal loop
};
