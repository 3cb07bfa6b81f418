// File wrappers of the particle classes, registered when the library loads
// (.osgt, .osgb): each class has one custom serializer after those of its
// OpenSceneGraph bases. In the text form a property the file leaves out keeps
// its default; in the binary form every property is present. Cycle copies,
// particles and run-time state are never written.

#include <osgDB/ObjectWrapper>

#include "anim/particles/CustomSerializer.h"
#include "anim/particles/ParticleEmitters.h"
#include "anim/particles/ParticleLifetimes.h"
#include "anim/particles/ParticleShooters.h"
#include "anim/particles/ParticleStartState.h"
#include "anim/particles/ParticleSystem.h"
#include "anim/particles/ParticleTextureTile.h"
#include "anim/particles/ParticleValueRecords.h"

namespace quvfx {

namespace {

// A property read only when present (text form); absent ones keep the value.
template <typename T> bool readIf(osgDB::InputStream& is, const char* name, T& value)
{
    if (!nextProperty(is, name))
        return false;
    is >> value;
    return !streamFailed(is);
}

bool readValueIf(osgDB::InputStream& is, const char* name, ParticleValue& value)
{
    if (!nextProperty(is, name))
        return false;
    readValue(is, value);
    return true;
}

bool readColorValueIf(osgDB::InputStream& is, const char* name, ParticleColorValue& value)
{
    if (!nextProperty(is, name))
        return false;
    readColorValue(is, value);
    return true;
}

void writeValueProperty(osgDB::OutputStream& os, const char* name, const ParticleValue& value)
{
    os << os.PROPERTY(name);
    writeValue(os, value);
    os << std::endl;
}

void writeColorValueProperty(osgDB::OutputStream& os, const char* name, const ParticleColorValue& value)
{
    os << os.PROPERTY(name);
    writeColorValue(os, value);
    os << std::endl;
}

template <typename T> void writeProperty(osgDB::OutputStream& os, const char* name, const T& value)
{
    os << os.PROPERTY(name) << value << std::endl;
}

// --- Start state and emitters ---

void writeStartState(osgDB::OutputStream& os, const ParticleStartState& s)
{
    writeValueProperty(os, "Lifetime", s.Lifetime);
    writeValueProperty(os, "Size", s.Size);
    writeValueProperty(os, "Speed", s.Speed);
    writeValueProperty(os, "Rotation", s.Rotation);
    writeValueProperty(os, "RotationRate", s.RotationRate);
    writeColorValueProperty(os, "Color", s.Color);
}

void readStartState(osgDB::InputStream& is, ParticleStartState& s)
{
    readValueIf(is, "Lifetime", s.Lifetime);
    readValueIf(is, "Size", s.Size);
    readValueIf(is, "Speed", s.Speed);
    readValueIf(is, "Rotation", s.Rotation);
    readValueIf(is, "RotationRate", s.RotationRate);
    readColorValueIf(is, "Color", s.Color);
}

template <class E> void writeRate(osgDB::OutputStream& os, const E& e)
{
    writeValueProperty(os, "Rate", e.Rate);
}

template <class E> void readRate(osgDB::InputStream& is, E& e)
{
    readValueIf(is, "Rate", e.Rate);
}

void writeBurst(osgDB::OutputStream& os, const ParticleBurstEmitter& e)
{
    os << os.PROPERTY("Burst");
    os.writeSize(e.getBursts().size());
    os << os.BEGIN_BRACKET << std::endl;
    for (const ParticleBurstEmitter::Burst& burst : e.getBursts())
        os << burst.time << burst.minimum << burst.maximum << std::endl;
    os << os.END_BRACKET << std::endl;
}

void readBurst(osgDB::InputStream& is, ParticleBurstEmitter& e)
{
    if (!nextProperty(is, "Burst"))
        return;
    unsigned count = is.readSize();
    is >> is.BEGIN_BRACKET;
    for (unsigned i = 0; i < count && !streamFailed(is); ++i)
    {
        double time = 0.0;
        unsigned minimum = 0;
        unsigned maximum = 0;
        is >> time >> minimum >> maximum;
        if (!streamFailed(is))
            e.addBurst(time, minimum, maximum);
    }
    is >> is.END_BRACKET;
}

// --- Shooters ---

void writeSphere(osgDB::OutputStream& os, const ParticleSphereShooter& s)
{
    writeProperty(os, "Radius", static_cast<double>(s.getRadius()));
    writeProperty(os, "EmitSource", s.getEmitSource());
    writeProperty(os, "RandomDirection", s.getRandomDirection());
}

void readSphere(osgDB::InputStream& is, ParticleSphereShooter& s)
{
    double radius = 0.0;
    int source = 0;
    bool random = false;
    if (readIf(is, "Radius", radius))
        s.setRadius(static_cast<float>(radius));
    if (readIf(is, "EmitSource", source))
        s.setEmitSource(source);
    if (readIf(is, "RandomDirection", random))
        s.setRandomDirection(random);
}

void writeCone(osgDB::OutputStream& os, const ParticleConeShooter& c)
{
    writeProperty(os, "Radius", static_cast<double>(c.getRadius()));
    writeProperty(os, "Angle", static_cast<double>(c.getAngle()));
    writeProperty(os, "Length", static_cast<double>(c.getLength()));
    writeProperty(os, "EmitSource", c.getEmitSource());
    writeProperty(os, "RandomDirection", c.getRandomDirection());
}

void readCone(osgDB::InputStream& is, ParticleConeShooter& c)
{
    double number = 0.0;
    int source = 0;
    bool random = false;
    if (readIf(is, "Radius", number))
        c.setRadius(static_cast<float>(number));
    if (readIf(is, "Angle", number))
        c.setAngle(static_cast<float>(number));
    if (readIf(is, "Length", number))
        c.setLength(static_cast<float>(number));
    if (readIf(is, "EmitSource", source))
        c.setEmitSource(source);
    if (readIf(is, "RandomDirection", random))
        c.setRandomDirection(random);
}

void writeBox(osgDB::OutputStream& os, const ParticleBoxShooter& b)
{
    writeProperty(os, "Size", b.getSize());
    writeProperty(os, "RandomDirection", b.getRandomDirection());
}

void readBox(osgDB::InputStream& is, ParticleBoxShooter& b)
{
    osg::Vec3f size;
    bool random = false;
    if (readIf(is, "Size", size))
        b.setSize(size);
    if (readIf(is, "RandomDirection", random))
        b.setRandomDirection(random);
}

// --- Lifetimes ---

template <typename L, int L::*Mode, ParticleValue L::*Value>
void writeScalarLifetime(osgDB::OutputStream& os, const L& lifetime, const char* modeName, const char* valueName)
{
    writeProperty(os, modeName, lifetime.*Mode);
    writeValueProperty(os, valueName, lifetime.*Value);
}

template <typename L, int L::*Mode, ParticleValue L::*Value>
void readScalarLifetime(osgDB::InputStream& is, L& lifetime, const char* modeName, const char* valueName)
{
    readIf(is, modeName, lifetime.*Mode);
    readValueIf(is, valueName, lifetime.*Value);
}

void writeColorLifetime(osgDB::OutputStream& os, const ParticleColorLifetime& l)
{
    writeProperty(os, "ColorMode", l.ColorMode);
    writeColorValueProperty(os, "Color", l.Color);
}

void readColorLifetime(osgDB::InputStream& is, ParticleColorLifetime& l)
{
    readIf(is, "ColorMode", l.ColorMode);
    readColorValueIf(is, "Color", l.Color);
}

#define QUV_SCALAR_LIFETIME_IO(Class, ModeField, ValueField)                                                          \
    void write##Class(osgDB::OutputStream& os, const Class& l)                                                        \
    {                                                                                                                  \
        writeScalarLifetime<Class, &Class::ModeField, &Class::ValueField>(os, l, #ModeField, #ValueField);          \
    }                                                                                                                  \
    void read##Class(osgDB::InputStream& is, Class& l)                                                                \
    {                                                                                                                  \
        readScalarLifetime<Class, &Class::ModeField, &Class::ValueField>(is, l, #ModeField, #ValueField);           \
    }

QUV_SCALAR_LIFETIME_IO(ParticleSizeLifetime, SizeMode, Size)
QUV_SCALAR_LIFETIME_IO(ParticleRotationLifetime, RotationMode, Rotation)
QUV_SCALAR_LIFETIME_IO(ParticleRotationRateLifetime, RotationRateMode, RotationRate)
QUV_SCALAR_LIFETIME_IO(ParticleSpeedLifetime, SpeedMode, Speed)
#undef QUV_SCALAR_LIFETIME_IO

void writeForce(osgDB::OutputStream& os, const ParticleForceLifetime& l)
{
    writeProperty(os, "Force", l.Force);
    writeValueProperty(os, "Scale", l.Scale);
}

void readForce(osgDB::InputStream& is, ParticleForceLifetime& l)
{
    readIf(is, "Force", l.Force);
    readValueIf(is, "Scale", l.Scale);
}

// --- Texture tile ---

void writeTextureTile(osgDB::OutputStream& os, const ParticleTextureTile& t)
{
    writeProperty(os, "TopDown", t.getTopDown());
    writeProperty(os, "Blend", t.getBlend());
    writeProperty(os, "TileX", t.getTileX());
    writeProperty(os, "TileY", t.getTileY());
    writeProperty(os, "RangeMode", t.getRangeMode());
    os << os.PROPERTY("CustomRange") << t.getCustomRangeStart() << t.getCustomRangeEnd() << std::endl;
    writeValueProperty(os, "Row", t.Row);
    writeValueProperty(os, "Tile", t.Tile);
}

void readTextureTile(osgDB::InputStream& is, ParticleTextureTile& t)
{
    bool flag = false;
    int number = 0;
    if (readIf(is, "TopDown", flag))
        t.setTopDown(flag);
    if (readIf(is, "Blend", flag))
        t.setBlend(flag);
    if (readIf(is, "TileX", number))
        t.setTileX(number);
    if (readIf(is, "TileY", number))
        t.setTileY(number);
    if (readIf(is, "RangeMode", number))
        t.setRangeMode(number);
    if (nextProperty(is, "CustomRange"))
    {
        int start = 0;
        int end = 0;
        is >> start >> end;
        if (!streamFailed(is))
            t.setCustomRange(start, end);
    }
    readValueIf(is, "Row", t.Row);
    readValueIf(is, "Tile", t.Tile);
}

// --- The system ---

void writeSystem(osgDB::OutputStream& os, const ParticleSystem& s)
{
    os << os.PROPERTY("Processor");
    os.writeSize(s.getProcessors().size());
    os << os.BEGIN_BRACKET << std::endl;
    for (const osg::ref_ptr<ParticleSystem::Processor>& processor : s.getProcessors())
        os.writeObject(processor.get());
    os << os.END_BRACKET << std::endl;
    writeProperty(os, "Loop", s.getLoop());
    writeProperty(os, "Paused", s.getPaused());
    writeProperty(os, "Enabled", s.getEnabled());
    writeProperty(os, "MaxParticles", s.getMaxParticles());
    writeProperty(os, "Speed", s.getSpeed());
    writeProperty(os, "Duration", s.getDuration());
    writeProperty(os, "WarmTime", s.getWarmTime());
    writeProperty(os, "ReferenceFrame", s.getReferenceFrame());
    writeProperty(os, "InheritVelocity", s.getInheritVelocity());
    writeProperty(os, "SortMode", s.getSortMode());
    writeProperty(os, "SoftParticles", s.getSoftParticles());
}

void readProcessors(osgDB::InputStream& is, ParticleSystem& s)
{
    if (!nextProperty(is, "Processor"))
        return;
    unsigned count = is.readSize();
    is >> is.BEGIN_BRACKET;
    for (unsigned i = 0; i < count && !streamFailed(is); ++i)
    {
        osg::ref_ptr<osg::Object> object = is.readObject();
        s.addProcessor(dynamic_cast<ParticleSystem::Processor*>(object.get()));
    }
    is >> is.END_BRACKET;
}

void readSystem(osgDB::InputStream& is, ParticleSystem& s)
{
    readProcessors(is, s);
    bool flag = false;
    unsigned count = 0;
    double seconds = 0.0;
    int number = 0;
    float share = 0.0f;
    if (readIf(is, "Loop", flag))
        s.setLoop(flag);
    if (readIf(is, "Paused", flag))
        s.setPaused(flag);
    if (readIf(is, "Enabled", flag))
        s.setEnabled(flag);
    if (readIf(is, "MaxParticles", count))
        s.setMaxParticles(count);
    if (readIf(is, "Speed", seconds))
        s.setSpeed(seconds);
    if (readIf(is, "Duration", seconds))
        s.setDuration(seconds);
    if (readIf(is, "WarmTime", seconds))
        s.setWarmTime(seconds);
    if (readIf(is, "ReferenceFrame", number))
        s.setReferenceFrame(number);
    if (readIf(is, "InheritVelocity", share))
        s.setInheritVelocity(share);
    if (readIf(is, "SortMode", number))
        s.setSortMode(number);
    if (readIf(is, "SoftParticles", share))
        s.setSoftParticles(share);
}

// --- Registration ---

template <class C> osg::Object* create()
{
    return new C;
}

#define QUV_PARTICLE_WRAPPER(Class, Associates, SerializerName, Read, Write)                                         \
    void add##Class(osgDB::ObjectWrapper* wrapper)                                                                   \
    {                                                                                                                  \
        wrapper->addSerializer(new quv::CustomSerializer<Class>(SerializerName, &Read, &Write),                       \
                               osgDB::BaseSerializer::RW_UNDEFINED);                                                   \
    }                                                                                                                  \
    osgDB::RegisterWrapperProxy wrapper##Class(&create<Class>, "quvfx::" #Class, Associates, &add##Class);

QUV_PARTICLE_WRAPPER(ParticleStartState, "osg::Object quvfx::ParticleStartState", "StartState", readStartState,
                     writeStartState)
QUV_PARTICLE_WRAPPER(ParticleTimeRateEmitter, "osg::Object quvfx::ParticleTimeRateEmitter", "TimeRate",
                     readRate<ParticleTimeRateEmitter>, writeRate<ParticleTimeRateEmitter>)
QUV_PARTICLE_WRAPPER(ParticleDistanceRateEmitter, "osg::Object quvfx::ParticleDistanceRateEmitter", "DistanceRate",
                     readRate<ParticleDistanceRateEmitter>, writeRate<ParticleDistanceRateEmitter>)
QUV_PARTICLE_WRAPPER(ParticleBurstEmitter, "osg::Object quvfx::ParticleBurstEmitter", "Burst", readBurst, writeBurst)
QUV_PARTICLE_WRAPPER(ParticleSphereShooter, "osg::Object quvfx::ParticleSphereShooter", "SphereShooter", readSphere,
                     writeSphere)
QUV_PARTICLE_WRAPPER(ParticleConeShooter, "osg::Object quvfx::ParticleConeShooter", "ConeShooter", readCone,
                     writeCone)
QUV_PARTICLE_WRAPPER(ParticleBoxShooter, "osg::Object quvfx::ParticleBoxShooter", "BoxShooter", readBox, writeBox)
QUV_PARTICLE_WRAPPER(ParticleColorLifetime, "osg::Object quvfx::ParticleColorLifetime", "ColorLifetime",
                     readColorLifetime, writeColorLifetime)
QUV_PARTICLE_WRAPPER(ParticleSizeLifetime, "osg::Object quvfx::ParticleSizeLifetime", "SizeLifetime",
                     readParticleSizeLifetime, writeParticleSizeLifetime)
QUV_PARTICLE_WRAPPER(ParticleRotationLifetime, "osg::Object quvfx::ParticleRotationLifetime", "RotationLifetime",
                     readParticleRotationLifetime, writeParticleRotationLifetime)
QUV_PARTICLE_WRAPPER(ParticleRotationRateLifetime, "osg::Object quvfx::ParticleRotationRateLifetime",
                     "RotationRateLifetime", readParticleRotationRateLifetime, writeParticleRotationRateLifetime)
QUV_PARTICLE_WRAPPER(ParticleSpeedLifetime, "osg::Object quvfx::ParticleSpeedLifetime", "SpeedLifetime",
                     readParticleSpeedLifetime, writeParticleSpeedLifetime)
QUV_PARTICLE_WRAPPER(ParticleForceLifetime, "osg::Object quvfx::ParticleForceLifetime", "ForceLifetime", readForce,
                     writeForce)
QUV_PARTICLE_WRAPPER(ParticleTextureTile, "osg::Object quvfx::ParticleTextureTile", "TextureTile", readTextureTile,
                     writeTextureTile)
QUV_PARTICLE_WRAPPER(ParticleSystem, "osg::Object osg::Node quvfx::ParticleSystem", "ParticleSystem", readSystem,
                     writeSystem)
#undef QUV_PARTICLE_WRAPPER

} // namespace

} // namespace quvfx
