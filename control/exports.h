#pragma once

// Marks an entry point of the component. Every library is built with hidden visibility, so a
// function of libquillnote.so is visible to its hosts only when its declaration carries this.
#define QN_EXPORT __attribute__((visibility("default")))
