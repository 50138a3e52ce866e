#pragma once
#include <vector>

#include "platform/cstring.h"

// The records of a spell check. Texts are UTF-8 and as long as the service sent them; offsets
// and lengths count code points of the text the client sent (the unit of the service contract).

// One dictionary the service offers, as its describe answer lists it.
struct SpellDictionary {
  static constexpr int kDefaultStopCheckWordMin = 15;
  static constexpr int kDefaultStopCheckPercentErrors = 50;

  CString name;
  CString code;
  CString jargon;
  int size = 0;
  int stopCheckWordMin = kDefaultStopCheckWordMin;
  int stopCheckPercentErrors = kDefaultStopCheckPercentErrors;
};

// One misspelled word of a check's answer.
struct Misspelling {
  CString word;
  CString suggestions;  // comma-separated
  long long offset = 0;  // in the text sent, from 0
};

// The part of the collected text a check covers: [first, last) in code points. first stays -1
// without a selection; last is -1 until the collection found the selection.
struct SpellRange {
  long long first = -1;
  long long last = -1;
  bool IsKnown() const { return first >= 0 && last >= 0; }
};

// The dictionaries a dialog offers: those whose code, lower-cased, is one of the filter's
// comma-separated codes (lower-cased), in list order; every one for an empty filter.
std::vector<SpellDictionary> FilterDictionaries(const std::vector<SpellDictionary>& dictionaries,
                                                const CString& filter);
// The index of the dictionary whose code equals code without case (ASCII), or -1.
int FindDictionary(const std::vector<SpellDictionary>& dictionaries, const CString& code);
