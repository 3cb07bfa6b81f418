#pragma once
// QuvSound: the sound engine object.
// Stand-in: sound output is not built yet; there is no wave cache to drop.

#include <string>

class QuvSound
{
public:
    // The process-wide sound engine, made on first use.
    static QuvSound& get();
    // Drops every cached wave.
    void clearCache() {}
    // Drops the cached wave of one file.
    void clearFileCache(const std::string& /*fileName*/) {}
};
