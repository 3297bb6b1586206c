#pragma once
// A drawing of fragments as it will be written: layers, the fragments in the order they
// appear in the file, and what joining them should give.
#include "bench/Chain.h"
#include "bench/ChainCutter.h"
#include "bench/Random.h"

#include <map>
#include <string>
#include <vector>

namespace bench {

struct Drawing {
    std::vector<std::string> layers; // ids of the top-level groups, first to last
    std::vector<Fragment> fragments; // shuffled
    double strokeWidth = 1;
    CutSettings settings;

    // What joining all fragments should leave: one closed path per cut closed outline and
    // one open path per open chain, besides the outlines left whole.
    size_t openFragments = 0;
    size_t cutOutlines = 0;
    size_t openChains = 0;
    size_t wholeOutlines = 0;

    // Said by summary() instead, when set: for a drawing that the counts above do not describe.
    std::string sentence;

    // One sentence saying the above, the gaps and the join distance that joins them.
    std::string summary() const;
};

class DrawingBuilder {
  public:
    DrawingBuilder(std::vector<std::string> layers, const CutSettings& settings, Random& random);

    // Cuts the chain into count fragments (fewer when the cutter leaves a cut out) and
    // adds them, named after the chain; returns how many open fragments were added.
    size_t add(const Chain& chain, size_t count);
    // Shares count fragments among the chains by their lengths (largest remainder; a
    // closed chain whose share is 0 stays whole) and adds each.
    void addByLength(const std::vector<Chain>& chains, size_t count);
    // Shuffles the fragments into the drawing.
    Drawing finish(double strokeWidth);

  private:
    Random& random_;
    ChainCutter cutter_;
    Drawing drawing_;
    std::map<std::string, size_t> namesUsed_;
};

} // namespace bench
