#pragma once
// PyYieldImplementation: the yield bracket of the running interpreter. The
// engine brackets every blocking operation with beginYield/endYield; when
// the calling thread holds the interpreter lock, the outermost bracket
// releases it so that other script threads run, and its end takes it back.
// Brackets nest and may come from any thread; each thread keeps a stack of
// its own. Installed only while the interpreter runs.

#include "core/QuvYieldManager.h"

class PyYieldImplementation : public QuvYieldImplementation
{
public:
    // Releases the lock when this thread holds it; pushes what was released.
    void beginYield() override;
    // Takes the lock back when the matching beginYield released it; nothing
    // on a thread whose stack is empty.
    void endYield() override;
    // The depth of the calling thread's stack.
    static int depth();
};
