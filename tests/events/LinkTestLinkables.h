#pragma once
// Linkables for the link tests: they hold a pose, count every read and write
// per channel, remember the modes they were asked in, can be told to fail a
// read, and run their links before every read as a destination kind does.

#include "core/Linkable.h"
#include "events/links/QuvLinkableCallbackSource.h"
#include "events/links/QuvMatrixLinkable.h"

#include <osg/Matrixf>

#include <algorithm>
#include <string>
#include <vector>

namespace linktest {

class CountingLinkable : public quv::Linkable, public QuvLinkableCallbackSource
{
public:
    explicit CountingLinkable(int sourceType = 7, int destType = 7, std::string label = "")
        : sourceType(sourceType), destType(destType), label(std::move(label))
    {
    }

    int getLinkableType() const override { return 7; }
    int getSourceType() const override { return sourceType; }
    int getDestType() const override { return destType; }

    bool getPosition(float* out, int mode) override
    {
        notifyRead();
        ++positionReads;
        readModes.push_back(mode);
        if (failPosition)
            return false;
        std::copy(position, position + 3, out);
        return true;
    }
    bool getOrientation(float* out, int mode) override
    {
        notifyRead();
        ++orientationReads;
        readModes.push_back(mode);
        if (failOrientation)
            return false;
        std::copy(orientation, orientation + 4, out);
        return true;
    }
    bool getScale(float* out, int mode) override
    {
        notifyRead();
        ++scaleReads;
        readModes.push_back(mode);
        if (failScale)
            return false;
        std::copy(scale, scale + 3, out);
        return true;
    }
    void setPosition(float x, float y, float z, int mode) override
    {
        position[0] = x;
        position[1] = y;
        position[2] = z;
        ++positionWrites;
        writeModes.push_back(mode);
        if (log)
            log->push_back(label + ":p" + std::to_string(static_cast<int>(x)));
    }
    void setOrientation(float x, float y, float z, float w, int mode) override
    {
        orientation[0] = x;
        orientation[1] = y;
        orientation[2] = z;
        orientation[3] = w;
        ++orientationWrites;
        writeModes.push_back(mode);
    }
    void setScale(float x, float y, float z, int mode) override
    {
        scale[0] = x;
        scale[1] = y;
        scale[2] = z;
        ++scaleWrites;
        writeModes.push_back(mode);
    }

    int reads() const { return positionReads + orientationReads + scaleReads; }
    int writes() const { return positionWrites + orientationWrites + scaleWrites; }

    int sourceType;
    int destType;
    std::string label;
    std::vector<std::string>* log = nullptr;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    bool failPosition = false;
    bool failOrientation = false;
    bool failScale = false;
    int positionReads = 0, orientationReads = 0, scaleReads = 0;
    int positionWrites = 0, orientationWrites = 0, scaleWrites = 0;
    std::vector<int> readModes;
    std::vector<int> writeModes;
};

// A counting linkable that can also be read as one matrix.
class MatrixCountingLinkable : public CountingLinkable, public QuvMatrixLinkable
{
public:
    using CountingLinkable::CountingLinkable;

    bool getMatrix(float* out, int) override
    {
        ++matrixReads;
        if (failMatrix)
            return false;
        std::copy(matrix.ptr(), matrix.ptr() + 16, out);
        return true;
    }

    osg::Matrixf matrix;
    bool failMatrix = false;
    int matrixReads = 0;
};

} // namespace linktest
