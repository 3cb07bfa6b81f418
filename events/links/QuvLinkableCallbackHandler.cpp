#include "events/links/QuvLinkableCallbackHandler.h"

#include "events/links/QuvLinkableCallbackSource.h"

#include <algorithm>

QuvLinkableCallbackHandler::~QuvLinkableCallbackHandler()
{
    unregisterAll();
}

void QuvLinkableCallbackHandler::registerWith(QuvLinkableCallbackSource* source)
{
    if (source && source->addHandler(this))
        _sources.push_back(source);
}

void QuvLinkableCallbackHandler::unregisterFrom(QuvLinkableCallbackSource* source)
{
    if (!source)
        return;
    auto it = std::find(_sources.begin(), _sources.end(), source);
    if (it == _sources.end())
        return;
    _sources.erase(it);
    source->removeHandler(this);
}

void QuvLinkableCallbackHandler::unregisterAll()
{
    std::vector<QuvLinkableCallbackSource*> sources;
    sources.swap(_sources);
    for (QuvLinkableCallbackSource* source : sources)
        source->removeHandler(this);
}

void QuvLinkableCallbackHandler::forgetSource(QuvLinkableCallbackSource* source)
{
    _sources.erase(std::remove(_sources.begin(), _sources.end(), source), _sources.end());
}
