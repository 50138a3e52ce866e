/*
 * Checks which replacement names are accepted and how the dialog applies that rule while it is
 * open. One test calls the name check directly with a table of type lists; the other two run the
 * dialog modally with a callback that sends the command messages clicks and typing would cause,
 * then read the choice left in the dialog object.
 */
#include "net/upload/file_exists_dlg.h"

#include <gtest/gtest.h>

#include "foundation/localization.h"
#include "platform/controls/button.h"
#include "platform/controls/control_styles.h"
#include "tests/support/modal_answer.h"

namespace {

// Extensions compare without regard to case and outer blanks are ignored, so x.JPG and " x.gif "
// pass. Commas, semicolons and tabs separate types, and a list of separators alone accepts
// nothing. A star lifts the extension rule but not the others: NUL and a blank name still fail,
// though con passes. With unknown in the list, x.y passes although y is not listed.
TEST(FileExistsDialog, ANewNameMustBeOneTheLibraryTakes) {
  const struct {
    const char* types;
    const char* name;
    bool accepted;
  } cases[] = {
      {"jpg,gif", "lpt1", false},    {"jpg,gif", "a.", false},
      {"jpg,gif", ".jpg", false},    {"jpg,gif", "x.exe", false},
      {"jpg,gif", "a/b.jpg", false}, {"jpg,gif", "x.JPG", true},
      {"jpg,gif", " x.gif ", true},  {"jpg,gif", "COM3.jpg", true},
      {"jpg,gif", "a|b.jpg", false}, {"jpg;gif\tpng", "x.png", true},
      {"*", "con", true},            {"*", "NUL", false},
      {"exe, unknown", "x.y", true}, {"*", "   ", false},
      {"", "x.jpg", false},          {" ,; ", "x.jpg", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsAcceptedUploadName(c.name, SplitAcceptedTypes(c.types)), c.accepted)
        << c.types << " / " << c.name;
}

TEST(FileExistsDialog, RenamingIsValidatedAndTheNameComesBackTrimmed) {
  CFileExistsDialog dialog;
  dialog.fileName = "photo.jpg";
  dialog.acceptedTypes = "jpg,gif,";
  Localization table("<localization><file-exist-dialog><file-exist>Schon da</file-exist>"
                     "</file-exist-dialog></localization>");
  dialog.localization = &table;
  EXPECT_EQ(RunModalWith(dialog,
                         [](CDialog& d) {
                           EXPECT_EQ(d.GetDlgItem(IDC_FILE_EXISTS_TEXT)->GetWindowText(),
                                     "Schon da: photo.jpg");
                           // Replace first: the name cannot be edited.
                           EXPECT_FALSE(d.GetDlgItem(IDC_FILE_EXISTS_NAME)->IsWindowEnabled());
                           d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_EXISTS_RENAME, BN_CLICKED));
                           EXPECT_TRUE(d.GetDlgItem(IDC_FILE_EXISTS_NAME)->IsWindowEnabled());
                           d.SetDlgItemText(IDC_FILE_EXISTS_NAME, "x.exe");
                           // The explicit EN_CHANGE tells the dialog about the new text before the
                           // state of OK is read. The ending exe is neither jpg nor gif, so OK
                           // goes off.
                           d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_EXISTS_NAME, EN_CHANGE));
                           EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
                           d.SendMessage(WM_COMMAND, IDOK);  // disabled: stays open
                           EXPECT_FALSE(d.IsEnded());
                           d.SetDlgItemText(IDC_FILE_EXISTS_NAME, " new.gif ");
                           d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_EXISTS_NAME, EN_CHANGE));
                           EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
                         },
                         IDOK),
            IDOK);
  EXPECT_EQ(dialog.choice, CFileExistsDialog::kRename);
  // The result comes back in the field that brought in photo.jpg, without the blanks typed around
  // it.
  EXPECT_EQ(dialog.fileName, "new.gif");
}

TEST(FileExistsDialog, WithoutReplacingOnlyARenameIsOffered) {
  CFileExistsDialog dialog;
  dialog.fileName = "photo.jpg";
  dialog.acceptedTypes = "jpg";
  dialog.replaceAllowed = 0;
  RunModalWith(dialog,
               [](CDialog& d) {
                 auto* replace = static_cast<CButton*>(d.GetDlgItem(IDC_FILE_EXISTS_REPLACE));
                 EXPECT_FALSE(replace->IsWindowEnabled());
                 EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(IDC_FILE_EXISTS_RENAME))->GetCheck(), 1);
                 // The name as it stands is valid, so OK is on at once.
                 EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
                 // A click message sent to the disabled button must not move the choice: Replace
                 // stays unchecked and the dialog ends with kRename.
                 d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_EXISTS_REPLACE, BN_CLICKED));
                 EXPECT_EQ(replace->GetCheck(), 0);
               },
               IDOK);
  EXPECT_EQ(dialog.choice, CFileExistsDialog::kRename);
}

}  // namespace
