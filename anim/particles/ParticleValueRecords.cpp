#include "anim/particles/ParticleValueRecords.h"

#include <vector>

namespace quvfx {

namespace {

constexpr int kRecordVersion = 1;

void beginRecord(osgDB::OutputStream& os)
{
    os << os.BEGIN_BRACKET << std::endl;
    os << kRecordVersion << std::endl;
}

void beginRecord(osgDB::InputStream& is)
{
    int version = 0;
    is >> is.BEGIN_BRACKET >> version;
}

// Reads the entries of a counted block one by one until the count or the
// first failure: a damaged count must not make the reader reserve or loop.
template <typename Entry, typename ReadEntry>
std::vector<Entry> readEntries(osgDB::InputStream& is, const char* name, ReadEntry readEntry)
{
    std::vector<Entry> entries;
    is >> is.PROPERTY(name);
    unsigned count = is.readSize();
    is >> is.BEGIN_BRACKET;
    for (unsigned i = 0; i < count && !streamFailed(is); ++i)
    {
        Entry entry;
        readEntry(entry);
        if (!streamFailed(is))
            entries.push_back(entry);
    }
    is >> is.END_BRACKET;
    return entries;
}

} // namespace

void writeCurve(osgDB::OutputStream& os, const quv::AnimationCurve& curve)
{
    beginRecord(os);
    os << os.PROPERTY("DisplayRange") << curve.getDisplayRange() << std::endl;
    os << os.PROPERTY("Frames");
    os.writeSize(curve.getKeys().size());
    os << os.BEGIN_BRACKET << std::endl;
    for (const quv::AnimationCurve::Key& key : curve.getKeys())
        os << key.time << key.value << key.inTangent << key.outTangent << static_cast<unsigned>(key.flags)
           << std::endl;
    os << os.END_BRACKET << std::endl;
    os << os.END_BRACKET;
}

void readCurve(osgDB::InputStream& is, quv::AnimationCurve& curve)
{
    beginRecord(is);
    double range = 1.0;
    is >> is.PROPERTY("DisplayRange") >> range;
    auto keys = readEntries<quv::AnimationCurve::Key>(is, "Frames", [&is](quv::AnimationCurve::Key& key) {
        unsigned flags = 0;
        is >> key.time >> key.value >> key.inTangent >> key.outTangent >> flags;
        key.flags = flags;
    });
    is >> is.END_BRACKET;
    if (streamFailed(is))
        return;
    curve.setDisplayRange(range);
    curve.setKeys(keys);
}

void writeGradient(osgDB::OutputStream& os, const quv::ColorGradient& gradient)
{
    beginRecord(os);
    os << os.PROPERTY("Color");
    os.writeSize(gradient.getColorKeys().size());
    os << os.BEGIN_BRACKET << std::endl;
    for (const quv::ColorGradient::ColorKey& key : gradient.getColorKeys())
        os << key.time << key.r << key.g << key.b << std::endl;
    os << os.END_BRACKET << std::endl;
    os << os.PROPERTY("Alpha");
    os.writeSize(gradient.getAlphaKeys().size());
    os << os.BEGIN_BRACKET << std::endl;
    for (const quv::ColorGradient::AlphaKey& key : gradient.getAlphaKeys())
        os << key.time << key.alpha << std::endl;
    os << os.END_BRACKET << std::endl;
    os << os.END_BRACKET;
}

void readGradient(osgDB::InputStream& is, quv::ColorGradient& gradient)
{
    beginRecord(is);
    auto colors = readEntries<quv::ColorGradient::ColorKey>(
        is, "Color", [&is](quv::ColorGradient::ColorKey& key) { is >> key.time >> key.r >> key.g >> key.b; });
    auto alphas = readEntries<quv::ColorGradient::AlphaKey>(
        is, "Alpha", [&is](quv::ColorGradient::AlphaKey& key) { is >> key.time >> key.alpha; });
    is >> is.END_BRACKET;
    if (streamFailed(is))
        return;
    gradient.setColorKeys(colors);
    gradient.setAlphaKeys(alphas);
}

namespace {

void writePart(osgDB::OutputStream& os, const quv::AnimationCurve& curve)
{
    writeCurve(os, curve);
}

void writePart(osgDB::OutputStream& os, const quv::ColorGradient& gradient)
{
    writeGradient(os, gradient);
}

void readPart(osgDB::InputStream& is, quv::AnimationCurve& curve)
{
    readCurve(is, curve);
}

void readPart(osgDB::InputStream& is, quv::ColorGradient& gradient)
{
    readGradient(is, gradient);
}

// The record both value kinds share: a mode, two values and two parts
// (curves or gradients).
template <typename V, typename Part>
void writeValueRecord(osgDB::OutputStream& os, const V& value, const Part* (&parts)[2], const char* partNames[2])
{
    beginRecord(os);
    os << os.PROPERTY("Mode") << static_cast<unsigned>(value.Mode) << std::endl;
    os << os.PROPERTY("Value1") << value.Value1 << std::endl;
    os << os.PROPERTY("Value2") << value.Value2 << std::endl;
    for (int i = 0; i < 2; ++i)
    {
        os << os.PROPERTY(partNames[i]);
        writePart(os, *parts[i]);
        os << std::endl;
    }
    os << os.END_BRACKET;
}

// Fills the record read; false once the stream has failed.
template <typename V, typename Part>
bool readValueRecord(osgDB::InputStream& is, V& read, Part* (&parts)[2], const char* partNames[2])
{
    beginRecord(is);
    unsigned mode = 0;
    is >> is.PROPERTY("Mode") >> mode;
    is >> is.PROPERTY("Value1") >> read.Value1;
    is >> is.PROPERTY("Value2") >> read.Value2;
    for (int i = 0; i < 2; ++i)
    {
        is >> is.PROPERTY(partNames[i]);
        readPart(is, *parts[i]);
    }
    is >> is.END_BRACKET;
    read.Mode = static_cast<std::int32_t>(mode);
    return !streamFailed(is);
}

const char* kCurveNames[2] = {"Curve1", "Curve2"};
const char* kGradientNames[2] = {"Gradient1", "Gradient2"};

} // namespace

void writeValue(osgDB::OutputStream& os, const ParticleValue& value)
{
    const quv::AnimationCurve* curves[2] = {&value.Curve1, &value.Curve2};
    writeValueRecord(os, value, curves, kCurveNames);
}

void readValue(osgDB::InputStream& is, ParticleValue& value)
{
    ParticleValue read;
    quv::AnimationCurve* curves[2] = {&read.Curve1, &read.Curve2};
    if (readValueRecord(is, read, curves, kCurveNames))
        value = read;
}

void writeColorValue(osgDB::OutputStream& os, const ParticleColorValue& value)
{
    const quv::ColorGradient* gradients[2] = {&value.Gradient1, &value.Gradient2};
    writeValueRecord(os, value, gradients, kGradientNames);
}

void readColorValue(osgDB::InputStream& is, ParticleColorValue& value)
{
    ParticleColorValue read;
    read.Gradient1.clear();
    read.Gradient2.clear();
    quv::ColorGradient* gradients[2] = {&read.Gradient1, &read.Gradient2};
    if (readValueRecord(is, read, gradients, kGradientNames))
        value = read;
}

} // namespace quvfx
