#pragma once

// The built-in sample page (resources/html/IDR_SAMPLE.html), which the host edits when it is
// given no file. Generated into the build by cmake/EmbedText.cmake.
extern const char kSamplePage[];
