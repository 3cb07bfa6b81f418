#include "events/links/QuvLinkableCallbackSource.h"

#include "events/links/QuvLinkableCallbackHandler.h"

#include <algorithm>

QuvLinkableCallbackSource::~QuvLinkableCallbackSource()
{
    if (!_handlers)
        return;
    for (QuvLinkableCallbackHandler* handler : *_handlers)
        handler->forgetSource(this);
}

void QuvLinkableCallbackSource::notifyRead()
{
    if (!_handlers || _notifying)
        return;
    _notifying = true;
    // Indexed: a handler may unregister (itself or another) while it runs.
    for (std::size_t i = 0; _handlers && i < _handlers->size(); ++i)
        (*_handlers)[i]->linkableRead(this);
    _notifying = false;
}

int QuvLinkableCallbackSource::getNumHandlers() const
{
    return _handlers ? static_cast<int>(_handlers->size()) : 0;
}

bool QuvLinkableCallbackSource::addHandler(QuvLinkableCallbackHandler* handler)
{
    if (!_handlers)
        _handlers = std::make_unique<std::vector<QuvLinkableCallbackHandler*>>();
    if (std::find(_handlers->begin(), _handlers->end(), handler) != _handlers->end())
        return false;
    _handlers->push_back(handler);
    return true;
}

bool QuvLinkableCallbackSource::removeHandler(QuvLinkableCallbackHandler* handler)
{
    if (!_handlers)
        return false;
    auto it = std::find(_handlers->begin(), _handlers->end(), handler);
    if (it == _handlers->end())
        return false;
    _handlers->erase(it);
    if (_handlers->empty())
        _handlers.reset();
    return true;
}
