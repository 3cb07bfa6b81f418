#pragma once
// QuvGPUTimer: GPU time of the frames drawn through one graphics state. Each
// window draw is bracketed by a pair of OpenGL timestamp queries; their
// results are read back later, never waited for: a pair whose result is not
// ready stays pending and joins the sum of a later `collect`. Query ids are
// reused through a free stack and never deleted while the timer lives.
// Main thread, with the state's context current.

#include "core/Referenced.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace osg {
class State;
} // namespace osg

class QuvGPUTimer : public quv::Referenced
{
public:
    // The OpenGL query calls the timer makes (tests give their own).
    class Queries
    {
    public:
        virtual ~Queries() = default;
        // A new query id (glGenQueries).
        virtual unsigned generate() = 0;
        // Records the GPU time stamp into the query (glQueryCounter, GL_TIMESTAMP).
        virtual void stamp(unsigned id) = 0;
        // Whether the query's result is ready (GL_QUERY_RESULT_AVAILABLE).
        virtual bool available(unsigned id) = 0;
        // The query's time stamp in nanoseconds (GL_QUERY_RESULT, 64 bits).
        virtual std::uint64_t result(unsigned id) = 0;
    };

    // A timer on the state's context when it has timer queries; null otherwise
    // (or without a state).
    static QuvGPUTimer* create(osg::State* state);
    // Whether the state's context has timer queries (false without a state).
    static bool supported(osg::State* state);
    // A timer on the given calls.
    explicit QuvGPUTimer(std::unique_ptr<Queries> queries);

    // Stamps the start of a draw of the frame: takes two ids and queues the pair.
    void begin(int frameNumber);
    // Stamps the end of the newest pair; nothing when none is pending.
    void end();
    // Seconds of GPU time of the oldest frame's finished pairs (with those
    // left behind by earlier calls that share that frame); 0 when nothing is
    // pending or nothing finished.
    double collect();
    // Pairs still waiting for their results.
    std::size_t pendingCount() const { return _pending.size(); }

protected:
    ~QuvGPUTimer() override = default;

private:
    struct Pair
    {
        unsigned start;
        unsigned end;
        int frameNumber;
    };

    unsigned takeId();

    std::unique_ptr<Queries> _queries;
    std::deque<Pair> _pending; // oldest first
    std::vector<unsigned> _free;
};
