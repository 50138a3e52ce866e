/*
 * Checks that ReportInternalError, called from a catch-all handler, shows an error box only while
 * the debug flag is on and lets the handler return its value even if the box throws. A hook in
 * place of the dialogs records each request, and teardown clears both hook and flag, which outlive
 * a test.
 */
#include "foundation/internal_error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundation/services/process_values.h"
#include "platform/dialogs/message_box.h"

namespace {

class ReportInternalErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetModalHook([this](const ModalRequest& request) {
      boxes.push_back(request);
      return IDOK;
    });
  }
  void TearDown() override {
    SetModalHook(nullptr);
    ProcessValues::Reset();
  }

  // What a caller's catch-all handler does: report, then return its failure value.
  int FailingOperation() {
    try {
      throw std::runtime_error("boom");
    } catch (...) {
      ReportInternalError("Test::FailingOperation");
      return 0;
    }
  }

  std::vector<ModalRequest> boxes;
};

}  // namespace

TEST_F(ReportInternalErrorTest, ShowsNothingWhileDebugIsOff) {
  EXPECT_EQ(FailingOperation(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ReportInternalErrorTest, ShowsTheErrorBoxWhileDebugIsOn) {
  ProcessValues::debug = true;
  EXPECT_EQ(FailingOperation(), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Exception occured!");
  EXPECT_EQ(boxes[0].caption, "Internal Error");
  // The icon kind sits in bits 4 to 7, so the mask leaves out the button choice.
  EXPECT_EQ(boxes[0].flags & 0xF0, MB_ICONERROR);
  EXPECT_EQ(boxes[0].owner, nullptr);
}

TEST_F(ReportInternalErrorTest, AFailingBoxDoesNotEscape) {
  ProcessValues::debug = true;
  // Takes the place of the recording hook.
  SetModalHook([](const ModalRequest&) -> int { throw std::runtime_error("no display"); });
  EXPECT_EQ(FailingOperation(), 0);
}
