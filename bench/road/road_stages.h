#pragma once
// What one run of the main road measured, for every engine the benchmark runs it through: the
// time of each stage and the memory the run took. A stage an engine does not have stays
// negative.
#include <cstddef>
#include <string>

struct RoadStages {
  double cleanUp = -1;      // the input clean-up (seconds)
  double load = -1;         // parse, tree and style, without the first layout
  double layout = -1;       // the first layout
  double firstScreen = -1;  // the first screen painted, 800 x 600
  double output = -1;       // the compact output
  double relayout = -1;     // a second layout of the same document
  double teardown = -1;     // the document destroyed
  double peakBytes = -1;    // resident memory the run took beyond what the process held before
  double heapBytesPerElement = -1;

  // The road a host runs: clean-up, load, layout, first screen and output.
  double Road() const {
    double sum = 0;
    for (double s : {cleanUp, load, layout, firstScreen, output})
      if (s > 0) sum += s;
    return sum;
  }
};

// Peak resident memory of a stretch of the run: Start gives the heap's free pages back and
// resets the kernel's high-water mark, Peak reads how far the resident size rose above where it
// started.
class PeakMemory {
 public:
  void Start();
  double Peak() const;

 private:
  double startBytes_ = 0;
};

// Heap bytes the C library has handed out and not had back (its main arena and mapped blocks).
size_t HeapBytesInUse();

// The built-in style sheet the control gives a document when the host gives none.
std::string DefaultStyleSheet();

// The two peers: each runs the road over the page with the style sheet at 800 pixels.
RoadStages RunQtRoad(const std::string& page, const std::string& css);
RoadStages RunLitehtmlRoad(const std::string& page, const std::string& css);
