#pragma once
// Replaces the draw order (render bin) of a named part of a model: every state
// set in reach returns to the inherited bin (rendering hint DEFAULT_BIN), then
// the match root gets the bin number and the bin named by the kind (1
// "DepthSortedBin", 2 "SORT_BACK_TO_FRONT", 3 "SORT_FRONT_TO_BACK", 4
// "TraversalOrderBin", else "RenderBin"), overriding the bins below with
// option bit 0x8.

#include "scene/StateSetVisitor.h"

class SetDrawOrderVisitor : public quvosg::StateSetVisitor
{
public:
    SetDrawOrderVisitor(const std::string& name, unsigned options, int binNumber, int binKind);
    // A clear: bins in reach only return to the inherited one; nothing is
    // placed and no state set is made.
    SetDrawOrderVisitor(const std::string& name, unsigned options);

    // Rendering hint DEFAULT_BIN; never handled.
    bool handleStateSet(osg::StateSet& stateSet) override;
    // The render-bin details, unless placeDetails is false.
    void fallbackStateSet(osg::StateSet& stateSet) override;

    // The bin name of a bin kind.
    static const char* binName(int binKind);

    int binNumber = 0;
    int binKind = 0;
    // False for a clear.
    bool placeDetails;
};
