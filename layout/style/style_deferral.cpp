/*
 * Counts the live deferrals of each thread; the state is active above 0.
 */
#include "layout/style/style_deferral.h"

namespace {
thread_local int deferralDepth = 0;
}  // namespace

StyleDeferral::StyleDeferral() { ++deferralDepth; }

StyleDeferral::~StyleDeferral() { --deferralDepth; }

bool StyleDeferral::IsActive() { return deferralDepth > 0; }
