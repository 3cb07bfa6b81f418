#pragma once
// The records of particle values, curves and gradients inside OpenSceneGraph's
// text and binary streams: a bracketed block with a version (1, read and
// ignored) and named fields, the names required in order. Key counts come
// from the file, so readers add key by key and stop at the first stream
// failure, leaving the stream's error to OpenSceneGraph.

#include <osgDB/InputStream>
#include <osgDB/OutputStream>

#include "anim/particles/ParticleValue.h"

namespace quvfx {

void writeCurve(osgDB::OutputStream& os, const quv::AnimationCurve& curve);
// Sets the display range, then the keys (their flags choose the tangents).
void readCurve(osgDB::InputStream& is, quv::AnimationCurve& curve);
void writeGradient(osgDB::OutputStream& os, const quv::ColorGradient& gradient);
void readGradient(osgDB::InputStream& is, quv::ColorGradient& gradient);
void writeValue(osgDB::OutputStream& os, const ParticleValue& value);
// Replaces the mode, both values and both curves.
void readValue(osgDB::InputStream& is, ParticleValue& value);
void writeColorValue(osgDB::OutputStream& os, const ParticleColorValue& value);
void readColorValue(osgDB::InputStream& is, ParticleColorValue& value);

// Whether the next property is the name: always in the binary form, where
// every property is present; in the text form only when the word matches.
inline bool nextProperty(osgDB::InputStream& is, const char* name)
{
    return is.isBinary() || is.matchString(name);
}

// True once the stream has failed.
inline bool streamFailed(const osgDB::InputStream& is)
{
    return is.getException() != nullptr;
}

} // namespace quvfx
