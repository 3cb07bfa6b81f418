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

void writeValue(osgDB::OutputStream& os, const ParticleValue& value)
{
    beginRecord(os);
    os << os.PROPERTY("Mode") << static_cast<unsigned>(value.Mode) << std::endl;
    os << os.PROPERTY("Value1") << value.Value1 << std::endl;
    os << os.PROPERTY("Value2") << value.Value2 << std::endl;
    os << os.PROPERTY("Curve1");
    writeCurve(os, value.Curve1);
    os << std::endl;
    os << os.PROPERTY("Curve2");
    writeCurve(os, value.Curve2);
    os << std::endl;
    os << os.END_BRACKET;
}

void readValue(osgDB::InputStream& is, ParticleValue& value)
{
    ParticleValue read;
    beginRecord(is);
    unsigned mode = 0;
    is >> is.PROPERTY("Mode") >> mode;
    is >> is.PROPERTY("Value1") >> read.Value1;
    is >> is.PROPERTY("Value2") >> read.Value2;
    is >> is.PROPERTY("Curve1");
    readCurve(is, read.Curve1);
    is >> is.PROPERTY("Curve2");
    readCurve(is, read.Curve2);
    is >> is.END_BRACKET;
    if (streamFailed(is))
        return;
    read.Mode = static_cast<std::int32_t>(mode);
    value = read;
}

void writeColorValue(osgDB::OutputStream& os, const ParticleColorValue& value)
{
    beginRecord(os);
    os << os.PROPERTY("Mode") << static_cast<unsigned>(value.Mode) << std::endl;
    os << os.PROPERTY("Value1") << value.Value1 << std::endl;
    os << os.PROPERTY("Value2") << value.Value2 << std::endl;
    os << os.PROPERTY("Gradient1");
    writeGradient(os, value.Gradient1);
    os << std::endl;
    os << os.PROPERTY("Gradient2");
    writeGradient(os, value.Gradient2);
    os << std::endl;
    os << os.END_BRACKET;
}

void readColorValue(osgDB::InputStream& is, ParticleColorValue& value)
{
    ParticleColorValue read;
    read.Gradient1.clear();
    read.Gradient2.clear();
    beginRecord(is);
    unsigned mode = 0;
    is >> is.PROPERTY("Mode") >> mode;
    is >> is.PROPERTY("Value1") >> read.Value1;
    is >> is.PROPERTY("Value2") >> read.Value2;
    is >> is.PROPERTY("Gradient1");
    readGradient(is, read.Gradient1);
    is >> is.PROPERTY("Gradient2");
    readGradient(is, read.Gradient2);
    is >> is.END_BRACKET;
    if (streamFailed(is))
        return;
    read.Mode = static_cast<std::int32_t>(mode);
    value = read;
}

} // namespace quvfx
