#pragma once
// QuvCurrentContextScope: makes a context current for a scope. The per-context
// frame steps (links, face links, animation paths) run the facade, which
// resolves ids in the current context; the previous one comes back at the end.

#include "core/QuvContext.h"
#include "core/QuvEngineState.h"

class QuvCurrentContextScope
{
public:
    explicit QuvCurrentContextScope(QuvContext& c)
        : _state(QuvEngineState::get()), _context(_state.currentContext), _id(_state.currentContextId)
    {
        _state.currentContext = &c;
        _state.currentContextId = c.GetID();
    }
    ~QuvCurrentContextScope()
    {
        _state.currentContext = _context;
        _state.currentContextId = _id;
    }
    QuvCurrentContextScope(const QuvCurrentContextScope&) = delete;
    QuvCurrentContextScope& operator=(const QuvCurrentContextScope&) = delete;

private:
    QuvEngineState& _state;
    QuvContext* _context;
    int _id;
};
