// The link and linkable facade: addressing by (id, type), the defaults of a
// bad address, generic linkables, link settings, failure messages, cluster
// reports, the face-to-avatar table, and removal with its cascades.

#include "anim/QuvAvatar.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "events/QuvInputHandler.h"
#include "events/links/QuvLink.h"
#include "events/links/QuvLinkTable.h"
#include "events/links/QuvProxyLinkable.h"
#include "events/plugins/ExtensionObjects.h"
#include "render/QuvViewer.h"
#include "tests/events/LinkCluster.h"
#include "tests/events/LinkTestLinkables.h"
#include "tests/events/LinkTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/FixtureCharacter.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/Matrixf>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using linktest::CountingLinkable;
using linktest::expectQuat;
using linktest::expectVec3;
using linktest::yaw;
using Ref = osg::ref_ptr<CountingLinkable>;

quv::Linkable* node(int id) { return engine().Linkable_Get(id, 0); }
quv::Linkable* generic(int id) { return engine().Linkable_Get(id, 7); }

// Takes every freed link and linkable id back into use, so that the next ids
// handed out are the ones the test frees itself.
void drainFreeIds(quv::Linkable* any)
{
    while (!context().links.freeIDs().empty())
        engine().Link_Create(any, any, 0);
    while (!context().linkables.freeIDs().empty())
        engine().Linkable_CreateFlagged(any, 0);
}

template <std::size_t N>
std::array<float, N> values(void (Quv::*get)(int, int, float*, int), int id, int type, int mode = 0)
{
    std::array<float, N> out;
    out.fill(-7.0f);
    (engine().*get)(id, type, out.data(), mode);
    return out;
}

// An extension sensor as links see it: a source of every channel.
class LinkSensor : public quv::ExtensionSensor
{
public:
    int getSourceType() const override { return 7; }
};

// An extension sensor that stands for another linkable.
class ProxySensor : public LinkSensor, public QuvProxyLinkable
{
public:
    explicit ProxySensor(quv::Linkable* target) : target(target) {}
    int getProxyCount() const override { return 1; }
    quv::Linkable* getProxy(int) const override { return target.get(); }
    void setProxy(int, quv::Linkable*) override {}
    bool isProxyFor(const quv::Linkable* linkable) const override { return linkable == target.get(); }
    osg::ref_ptr<quv::Linkable> target;
};

// --- Addressing ---

TEST(LinkableAddress, MouseAndNullAreSingleObjectsWhateverTheId)
{
    quv::Linkable* mouse = engine().Linkable_Get(0, 8);
    quv::Linkable* none = engine().Linkable_Get(0, 20);
    ASSERT_NE(nullptr, mouse);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(mouse, engine().Linkable_Get(-5, 8));
    EXPECT_EQ(none, engine().Linkable_Get(-5, 20));
    EXPECT_EQ(mouse, engine().Linkable_Get(123, 8));
    EXPECT_EQ(8, mouse->getLinkableType());
    EXPECT_EQ(20, none->getLinkableType());
    EXPECT_EQ(1, engine().Linkable_GetSourceMask(0, 8));
    EXPECT_EQ(0, engine().Linkable_GetSourceMask(0, 20));
    float p[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_TRUE(mouse->getPosition(p, 3));
    expectVec3(p, 0.0f, 0.0f, 0.0f); // mode 3 is no mouse mode
}

TEST(LinkableAddress, TheMouseAnswersTheViewersPositionInEveryMode)
{
    QuvViewer* viewer = QuvEngineState::get().viewer.get();
    ASSERT_NE(nullptr, viewer);
    QuvInputHandler* input = viewer->getRenderSurface()->getInputHandler();
    input->setWindowSize(101, 51);
    input->setMousePosition(50, 25, 0.0);
    input->addMouseMotion(3, -2, 0.0);
    input->update();

    struct Row
    {
        int mode;
        float x, y;
    };
    for (const Row& row : {Row{0, 0.5f, 0.5f}, Row{1, 50.0f, 25.0f}, Row{4, 3.0f, -2.0f}, Row{3, 0.0f, 0.0f},
                           Row{-1, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(row.mode);
        float x = 9.0f, y = 9.0f;
        engine().Mouse_GetPos(x, y, row.mode, false);
        EXPECT_FLOAT_EQ(row.x, x);
        EXPECT_FLOAT_EQ(row.y, y);
        float p[3] = {9.0f, 9.0f, 9.0f};
        engine().Linkable_GetPosition(0, 8, p, row.mode);
        expectVec3(p, row.x, row.y, 0.0f);
    }
    float q[4];
    EXPECT_FALSE(engine().Linkable_Get(0, 8)->getOrientation(q, 0));
    input->clear();
}

TEST(LinkableAddress, EachTypeLooksInItsOwnTable)
{
    const int group = engine().AddGroup(0, -1);
    EXPECT_EQ(context().nodes.get(group), engine().Linkable_Get(group, 0));
    EXPECT_EQ(nullptr, engine().Linkable_Get(-1, 0));
    EXPECT_EQ(nullptr, engine().Linkable_Get(9999, 0));
    EXPECT_EQ(nullptr, engine().Linkable_Get(9999, 1)); // no such view
    EXPECT_EQ(nullptr, engine().Linkable_Get(9999, 9)); // no such window
    EXPECT_EQ(nullptr, engine().Linkable_Get(-1, 21));
    EXPECT_EQ(nullptr, engine().Linkable_Get(0, 23));
    EXPECT_EQ(nullptr, engine().Linkable_Get(0, -1));

    osg::ref_ptr<LinkSensor> sensor = new LinkSensor;
    const int sensorId = context().extensionSensors.add(sensor.get());
    EXPECT_EQ(sensor.get(), engine().Linkable_Get(sensorId, 3));
    EXPECT_EQ(nullptr, engine().Linkable_Get(sensorId, 2));

    Ref a = new CountingLinkable, b = new CountingLinkable;
    const int link = engine().Link_Create(a.get(), b.get(), 0);
    EXPECT_EQ(context().links.get(link), engine().Linkable_Get(link, 19));
    EXPECT_EQ(19, engine().Linkable_Get(link, 19)->getLinkableType());
    const int flagged = engine().Linkable_CreateFlagged(a.get(), 0);
    EXPECT_EQ(context().linkables.get(flagged), engine().Linkable_Get(flagged, 7));
    EXPECT_EQ(nullptr, engine().Linkable_Get(flagged + 1, 7));
}

TEST(LinkableAddress, BonesAreNamedByAvatarIdTimes256PlusIndex)
{
    if (context().nodes.size() > 2 || !context().nodes.freeIDs().empty())
        GTEST_SKIP() << "needs the fresh engine of a process of its own";
    while (context().nodes.size() < 2)
        engine().AddGroup(0, -1);
    quvtest::TempDir folder;
    osg::ref_ptr<QuvAvatar> avatar = new QuvAvatar;
    ASSERT_TRUE(avatar->load(quvtest::writeFixtureCharacter(folder.path()).c_str(), 0)); // three bones
    ASSERT_EQ(2, engine().AddNode(avatar.get(), 0, -1));

    quv::Linkable* bone = engine().Linkable_Get(513, 5);
    ASSERT_NE(nullptr, bone);
    EXPECT_EQ(avatar->getBoneHandle(1), bone);
    EXPECT_EQ(513, bone->GetID());
    EXPECT_EQ(5, bone->getLinkableType());
    EXPECT_EQ(3, bone->getSourceType());
    EXPECT_EQ(bone, engine().Linkable_Get(513, 5));
    EXPECT_NE(nullptr, engine().Linkable_Get(512, 5));
    EXPECT_NE(nullptr, engine().Linkable_Get(514, 5));
    EXPECT_EQ(nullptr, engine().Linkable_Get(515, 5));     // index 3 of three bones
    EXPECT_EQ(nullptr, engine().Linkable_Get(-1, 5));
    EXPECT_EQ(nullptr, engine().Linkable_Get(1 * 256, 5)); // node 1 is no avatar

    engine().Linkable_SetPosition(513, 5, 1.0f, 2.0f, 3.0f, 0);
    float p[3];
    engine().Linkable_GetPosition(513, 5, p, 0);
    expectVec3(p, 1.0f, 2.0f, 3.0f);
}

// --- Defaults ---

TEST(LinkableDefaults, ABadAddressGivesTheNeutralValues)
{
    using A3 = std::array<float, 3>;
    using A4 = std::array<float, 4>;
    using A6 = std::array<float, 6>;
    EXPECT_EQ((A3{0.0f, 0.0f, 0.0f}), values<3>(&Quv::Linkable_GetPosition, 9999, 0));
    EXPECT_EQ((A3{1.0f, 1.0f, 1.0f}), values<3>(&Quv::Linkable_GetScale, 9999, 0));
    EXPECT_EQ((A4{0.0f, 0.0f, 0.0f, 1.0f}), values<4>(&Quv::Linkable_GetQuat, 9999, 0));
    EXPECT_EQ((A4{0.0f, 1.0f, 0.0f, 0.0f}), values<4>(&Quv::Linkable_GetAxisAngle, 9999, 0));
    EXPECT_EQ((A3{0.0f, 0.0f, 0.0f}), values<3>(&Quv::Linkable_GetEuler, 9999, 0));
    std::array<float, 16> matrix;
    matrix.fill(-7.0f);
    engine().Linkable_GetMatrix(9999, 0, matrix.data(), 0);
    const osg::Matrixf identity;
    EXPECT_TRUE(std::equal(matrix.begin(), matrix.end(), identity.ptr()));
    A6 line;
    line.fill(-7.0f);
    engine().Linkable_GetLine(9999, 0, line.data(), 0, 5.0f);
    EXPECT_EQ((A6{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}), line);
    EXPECT_EQ(0, engine().Linkable_GetSourceMask(9999, 0));
    EXPECT_EQ(0, engine().Linkable_GetDestMask(9999, 0));
}

TEST(LinkableDefaults, AChannelTheLinkableLacksKeepsItsDefault)
{
    Ref positionOnly = new CountingLinkable(1, 0);
    const int id = engine().Linkable_Add(positionOnly.get());
    EXPECT_EQ((std::array<float, 3>{1.0f, 1.0f, 1.0f}), values<3>(&Quv::Linkable_GetScale, id, 7));
    EXPECT_EQ((std::array<float, 4>{0.0f, 1.0f, 0.0f, 0.0f}), values<4>(&Quv::Linkable_GetAxisAngle, id, 7));
    EXPECT_EQ(0, positionOnly->scaleReads + positionOnly->orientationReads);

    Ref failing = new CountingLinkable;
    failing->failOrientation = true;
    const int failingId = engine().Linkable_Add(failing.get());
    EXPECT_EQ((std::array<float, 4>{0.0f, 1.0f, 0.0f, 0.0f}), values<4>(&Quv::Linkable_GetAxisAngle, failingId, 7));
    EXPECT_EQ(1, failing->orientationReads);
}

TEST(LinkableDefaults, ReadsConvertFromTheOrientation)
{
    const int id = engine().AddGroup(0, -1);
    engine().Node_SetTranslation(id, 1.0f, 2.0f, 3.0f, 0);
    engine().Node_SetRotationEuler(id, 90.0f, 0.0f, 0.0f, 0);
    const std::array<float, 4> axisAngle = values<4>(&Quv::Linkable_GetAxisAngle, id, 0);
    expectVec3(axisAngle.data(), 0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(90.0f, axisAngle[3], 1e-3f);
    const std::array<float, 3> euler = values<3>(&Quv::Linkable_GetEuler, id, 0);
    expectVec3(euler.data(), 90.0f, 0.0f, 0.0f, 1e-3f);
    std::array<float, 6> line{};
    engine().Linkable_GetLine(id, 0, line.data(), 0, 2.0f);
    expectVec3(line.data(), 1.0f, 2.0f, 3.0f);
    expectVec3(line.data() + 3, 3.0f, 2.0f, 3.0f);
}

// --- Writing ---

TEST(LinkableWrites, SettersDoNotConsultTheDestinationType)
{
    Ref sourceOnly = new CountingLinkable(7, 0);
    const int id = engine().Linkable_Add(sourceOnly.get());
    engine().Linkable_SetPosition(id, 7, 1.0f, 2.0f, 3.0f, 2);
    engine().Linkable_SetScale(id, 7, 2.0f, 2.0f, 2.0f, 2);
    engine().Linkable_SetAxisAngle(id, 7, 0.0f, 1.0f, 0.0f, 90.0f, 2);
    EXPECT_EQ(1, sourceOnly->positionWrites);
    EXPECT_EQ(1, sourceOnly->scaleWrites);
    expectQuat(sourceOnly->orientation, yaw(90.0));
    engine().Linkable_SetEuler(id, 7, 45.0f, 0.0f, 0.0f, 2);
    expectQuat(sourceOnly->orientation, yaw(45.0));
    engine().Linkable_SetQuat(id, 7, 0.0f, 0.0f, 0.0f, 1.0f, 2);
    expectQuat(sourceOnly->orientation, osg::Quat());
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2}), sourceOnly->writeModes);
}

TEST(LinkableWrites, SetMatrixWritesTheChannelsANodeAccepts)
{
    const int id = engine().AddGroup(0, -1);
    osg::Matrixf m = osg::Matrixf::rotate(yaw(90.0));
    m.setTrans(4.0f, 5.0f, 6.0f);
    engine().Linkable_SetMatrix(id, 0, m.ptr(), 0);
    float p[3];
    engine().Node_GetTranslation(id, p, 0);
    expectVec3(p, 4.0f, 5.0f, 6.0f);
    std::array<float, 16> back{};
    engine().Linkable_GetMatrix(id, 0, back.data(), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.ptr()[i], back[i], 1e-5f);
}

// --- Generic linkables ---

TEST(GenericLinkables, NullArgumentsAreRefusedWithTheFirstMessageOnly)
{
    Ref a = new CountingLinkable;
    quvtest::NotifyCapture log;
    EXPECT_EQ(-1, engine().Linkable_CreateMerged(nullptr, nullptr));
    EXPECT_EQ(-1, engine().Linkable_CreateMerged(a.get(), nullptr));
    EXPECT_EQ(-1, engine().Linkable_CreateFlagged(nullptr, 4));
    EXPECT_EQ(-1, engine().Linkable_CreateBlend(nullptr, nullptr));
    EXPECT_EQ(-1, engine().Linkable_CreateBlend(a.get(), nullptr));
    EXPECT_EQ(-1, engine().Link_Create(nullptr, nullptr, 0));
    EXPECT_EQ(-1, engine().Link_Create(a.get(), nullptr, 0));
    EXPECT_EQ(-1, engine().Linkable_Add(nullptr));
    EXPECT_EQ((std::vector<std::string>{"** ERROR: Merge linkable failed (position linkable is invalid)",
                                        "** ERROR: Merge linkable failed (orientation linkable is invalid)",
                                        "** ERROR: Flagged linkable failed (linkable is invalid)",
                                        "** ERROR: Blend linkable failed (begin linkable is invalid)",
                                        "** ERROR: Blend linkable failed (end linkable is invalid)",
                                        "** ERROR: Link failed (source linkable is invalid)",
                                        "** ERROR: Link failed (destination linkable is invalid)"}),
              log.lines());
}

TEST(GenericLinkables, ProxySlotsFlagsAndBlendsThroughTheFacade)
{
    Ref a = new CountingLinkable, b = new CountingLinkable, c = new CountingLinkable;
    const int merged = engine().Linkable_CreateMerged(a.get(), b.get());
    const int flagged = engine().Linkable_CreateFlagged(a.get(), 1);
    const int blend = engine().Linkable_CreateBlend(a.get(), b.get());
    EXPECT_EQ(a.get(), engine().ProxyLinkable_GetLinkable(merged, 0));
    EXPECT_EQ(b.get(), engine().ProxyLinkable_GetLinkable(merged, 1));
    EXPECT_EQ(nullptr, engine().ProxyLinkable_GetLinkable(merged, 2));
    engine().ProxyLinkable_SetLinkable(merged, 1, c.get());
    engine().ProxyLinkable_SetLinkable(merged, 0, nullptr);
    engine().ProxyLinkable_SetLinkable(merged, 5, b.get());
    EXPECT_EQ(a.get(), engine().ProxyLinkable_GetLinkable(merged, 0));
    EXPECT_EQ(c.get(), engine().ProxyLinkable_GetLinkable(merged, 1));
    EXPECT_EQ(a.get(), engine().ProxyLinkable_GetLinkable(flagged, 7));
    engine().ProxyLinkable_SetLinkable(flagged, 3, c.get());
    EXPECT_EQ(c.get(), engine().ProxyLinkable_GetLinkable(flagged, 0));
    EXPECT_EQ(nullptr, engine().ProxyLinkable_GetLinkable(9999, 0));

    EXPECT_EQ(1, engine().FlagLinkable_GetFlag(flagged));
    engine().FlagLinkable_SetFlag(flagged, 5);
    EXPECT_EQ(5, engine().FlagLinkable_GetFlag(flagged));
    EXPECT_EQ(0, engine().FlagLinkable_GetFlag(blend));
    EXPECT_EQ(0, engine().FlagLinkable_GetFlag(9999));
    engine().FlagLinkable_SetFlag(blend, 3); // not a flag linkable: nothing

    engine().BlendLinkable_SetBlend(blend, 0.25f, 2 | 4);
    EXPECT_EQ(0.0f, engine().BlendLinkable_GetBlend(blend, 1));
    EXPECT_EQ(0.25f, engine().BlendLinkable_GetBlend(blend, 2));
    EXPECT_EQ(0.25f, engine().BlendLinkable_GetBlend(blend, 4));
    EXPECT_EQ(0.0f, engine().BlendLinkable_GetBlend(merged, 2));
    EXPECT_EQ(7, engine().Linkable_GetSourceMask(blend, 7));
    EXPECT_EQ(0, engine().Linkable_GetDestMask(blend, 7));
    EXPECT_EQ(7, engine().Linkable_GetDestMask(flagged, 7));
}

// --- Link settings ---

TEST(LinkSettings, SettersChangeOnlyWhatTheyName)
{
    Ref a = new CountingLinkable(3, 0), b = new CountingLinkable(0, 5), c = new CountingLinkable;
    const int link = engine().Link_Create(a.get(), b.get(), 0);
    EXPECT_EQ(3, engine().Link_GetMask(link));
    EXPECT_TRUE(engine().Link_GetEnabled(link));
    engine().Link_SetEnabled(link, -1);
    EXPECT_FALSE(engine().Link_GetEnabled(link));
    engine().Link_SetEnabled(link, -1);
    EXPECT_TRUE(engine().Link_GetEnabled(link));
    engine().Link_SetEnabled(link, 2);
    EXPECT_TRUE(engine().Link_GetEnabled(link));

    engine().Link_SetSourceMaskOverride(link, 4);
    EXPECT_EQ(3, engine().Link_GetSourceMask(link));
    EXPECT_EQ(4, engine().Link_GetSourceMaskOverride(link));
    EXPECT_EQ(5, engine().Link_GetDestinationMask(link));
    engine().Link_SetMask(link, 7);
    EXPECT_EQ(7, engine().Linkable_GetSourceMask(link, 19));
    EXPECT_EQ(0, engine().Linkable_GetDestMask(link, 19));
    engine().Link_SetSourceFlag(link, 4);
    engine().Link_SetDestinationFlag(link, 5);
    EXPECT_EQ(4, engine().Link_GetSourceFlag(link));
    EXPECT_EQ(5, engine().Link_GetDestinationFlag(link));

    engine().Link_SetSource(link, nullptr);
    engine().Link_SetDestination(link, nullptr);
    EXPECT_EQ(a.get(), engine().Link_GetSource(link));
    EXPECT_EQ(b.get(), engine().Link_GetDestination(link));
    engine().Link_SetDestination(link, c.get());
    EXPECT_EQ(0, b->getNumHandlers());
    EXPECT_EQ(1, c->getNumHandlers());
    engine().Link_SetSource(link, c.get());
    EXPECT_EQ(c.get(), engine().Link_GetSource(link));
    EXPECT_EQ(1, c->getNumHandlers()); // a source is never registered with

    float offset[3];
    engine().Link_SetOffset(link, 1.0f, 2.0f, 3.0f);
    engine().Link_GetOffset(link, offset);
    expectVec3(offset, 1.0f, 2.0f, 3.0f);
    engine().Link_GetOffset(9999, offset);
    expectVec3(offset, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(nullptr, engine().Link_GetSource(9999));
    EXPECT_FALSE(engine().Link_GetEnabled(9999));
    EXPECT_EQ(0, engine().Link_GetMask(9999));
}

TEST(LinkSettings, LinkReadAsALinkableGivesWhatItComputes)
{
    Ref a = new CountingLinkable(3, 0), b = new CountingLinkable(7, 1);
    a->position[0] = 2.0f;
    const int link = engine().Link_Create(a.get(), b.get(), 0);
    float read[3] = {9.0f, 9.0f, 9.0f};
    quv::Linkable* asLinkable = engine().Linkable_Get(link, 19);
    EXPECT_TRUE(asLinkable->getPosition(read, 0));
    expectVec3(read, 2.0f, 0.0f, 0.0f);
    float q[4];
    EXPECT_TRUE(asLinkable->getOrientation(q, 0)); // the real destination takes no orientation
    EXPECT_FALSE(asLinkable->getScale(read, 0));
    EXPECT_EQ(0, b->writes());
}

// --- Cluster ---

TEST(LinkCluster, LinksAreReportedAndTheirWritesBracketedByTheirMask)
{
    osg::ref_ptr<linktest::LinkCluster> cluster = new linktest::LinkCluster;
    engine().Cluster_SetHandler(cluster.get());
    engine().Cluster_SetMask(6);
    const int a = engine().AddGroup(0, -1), b = engine().AddGroup(0, -1);
    engine().Node_SetTranslation(a, 1.0f, 0.0f, 0.0f, 0);
    cluster->added.clear();
    const int link = engine().Link_Create(node(a), node(b), 0);
    const int flagged = engine().Linkable_CreateFlagged(node(a), 0);
    EXPECT_EQ((std::vector<quvtest::RecordingClusterHandler::ObjectReport>{
                  {static_cast<unsigned>(link), 12, 6}, {static_cast<unsigned>(flagged), 18, 6}}),
              cluster->added);
    cluster->inputs.clear();
    engine().Update(0x80, 0.0);
    // Links of earlier tests (in a shared run) write around ours with their own masks.
    const auto ours = std::find(cluster->masks.begin(), cluster->masks.end(), std::make_pair(link, std::uint64_t(6)));
    ASSERT_NE(cluster->masks.end(), ours);
    ASSERT_NE(cluster->masks.end(), ours + 1);
    EXPECT_EQ(std::make_pair(-1, std::uint64_t(0)), *(ours + 1));
    const auto forB = std::count_if(cluster->inputs.begin(), cluster->inputs.end(),
                                    [b](const QuvClusterTransformRecord& r) { return r.kind == 0 && r.id == b; });
    EXPECT_EQ(2, forB); // orientation and position forwarded
    EXPECT_TRUE(QuvGlobalState::get().applyLocally);
    float p[3];
    engine().Node_GetTranslation(b, p, 0);
    expectVec3(p, 0.0f, 0.0f, 0.0f); // bit 0 of the mask is clear: not applied here

    cluster->removed.clear();
    engine().Linkable_Remove(flagged);
    engine().Link_Remove(link);
    EXPECT_EQ((std::vector<quvtest::RecordingClusterHandler::ObjectReport>{
                  {static_cast<unsigned>(flagged), 18, 6}, {static_cast<unsigned>(link), 12, 6}}),
              cluster->removed);
    engine().Cluster_SetHandler(nullptr);
}

// --- Faces ---

TEST(FaceLinks, TheTableKeepsEntriesPerFaceAndTheFrameDrivesTheFace)
{
    const int face = engine().AddGroup(0, -1);
    QuvLinkTable& table = *context().linkTable;
    engine().Face_LinkToAvatar(face, 513, 514);
    engine().Face_LinkToAvatar(face, 515, 516);
    engine().Face_LinkToAvatar(9999, 1, 2);
    engine().Face_LinkToAvatar(face, -1, 2);
    engine().Face_LinkToAvatar(face, 1, -2);
    table.add(face, 1, 3, 2, false);
    EXPECT_EQ((std::vector<QuvLinkTable::Entry>{{face, 513, 0, 514}, {face, 515, 0, 516}, {face, 1, 3, 2}}),
              table.entries());

    engine().Node_SetTranslation(face, 5.0f, 5.0f, 5.0f, 0);
    engine().Update(0x80, 0.0);
    float p[3];
    engine().Node_GetTranslation(face, p, 0);
    expectVec3(p, 0.0f, 0.0f, 0.0f); // the bones read as the origin

    engine().Face_Unlink(face);
    EXPECT_EQ((std::vector<QuvLinkTable::Entry>{{face, 1, 3, 2}}), table.entries());
    table.add(face, 7, 3, 8, false);
    EXPECT_EQ((std::vector<QuvLinkTable::Entry>{{face, 7, 3, 8}}), table.entries());
    engine().Face_LinkToAvatar(face, 1, 2);
    engine().Node_Remove(face, false);
    EXPECT_EQ((std::vector<QuvLinkTable::Entry>{{face, 7, 3, 8}}), table.entries());
}

// --- Removal ---

TEST(LinkRemoval, RemovingANodeRemovesItsLinksProxiesAndWhatReadsThemAndFreesTheirIds)
{
    const int a = engine().AddGroup(0, -1), b = engine().AddGroup(0, -1);
    Ref elsewhere = new CountingLinkable, filler = new CountingLinkable;
    drainFreeIds(filler.get());
    const int direct = engine().Link_Create(node(a), node(b), 0);
    const int merged = engine().Linkable_CreateMerged(node(a), elsewhere.get());
    const int flagged = engine().Linkable_CreateFlagged(node(a), 4);
    const int blend = engine().Linkable_CreateBlend(elsewhere.get(), node(a));
    const int fromMerged = engine().Link_Create(generic(merged), elsewhere.get(), 0);
    const int fromBlend = engine().Link_Create(generic(blend), elsewhere.get(), 0);
    const int unrelated = engine().Linkable_CreateFlagged(node(b), 0);
    osg::ref_ptr<ProxySensor> sensor = new ProxySensor(node(a));
    const int sensorId = context().extensionSensors.add(sensor.get());
    const std::size_t order = context().linkOrder.size();

    EXPECT_TRUE(engine().Node_Remove(a, false));

    for (int link : {direct, fromMerged, fromBlend})
        EXPECT_EQ(nullptr, context().links.get(link)) << link;
    for (int linkable : {merged, flagged, blend})
        EXPECT_EQ(nullptr, context().linkables.get(linkable)) << linkable;
    EXPECT_NE(nullptr, context().linkables.get(unrelated));
    EXPECT_EQ(nullptr, context().extensionSensors.get(sensorId));
    EXPECT_EQ(order - 3, context().linkOrder.size());
    EXPECT_EQ(0, elsewhere->getNumHandlers());
    EXPECT_EQ(0, dynamic_cast<QuvNode*>(node(b))->getNumHandlers());

    const int nextLink = engine().Link_Create(node(b), elsewhere.get(), 0);
    EXPECT_EQ(direct, nextLink);
    const int nextLinkable = engine().Linkable_CreateFlagged(node(b), 0);
    EXPECT_EQ(merged, nextLinkable);
}

TEST(LinkRemoval, SelfReadingLinksAndCyclesAreRemovedOnce)
{
    Ref a = new CountingLinkable;
    const int self = engine().Link_Create(a.get(), a.get(), 0);
    QuvLink* selfLink = context().links.get(self);
    engine().Link_SetSource(self, selfLink);
    osg::ref_ptr<QuvLink> held = selfLink;
    EXPECT_TRUE(engine().Link_Remove(self));
    EXPECT_EQ(nullptr, context().links.get(self));
    EXPECT_EQ(nullptr, held->getSource()); // a removed link holds nothing
    EXPECT_EQ(-1, held->GetID());
    held = nullptr;

    Ref b = new CountingLinkable, c = new CountingLinkable;
    const int first = engine().Link_Create(b.get(), c.get(), 0);
    const int second = engine().Link_Create(engine().Linkable_Get(first, 19), b.get(), 0);
    engine().Link_SetSource(first, engine().Linkable_Get(second, 19));
    EXPECT_TRUE(engine().Link_Remove(first));
    EXPECT_EQ(nullptr, context().links.get(first));
    EXPECT_EQ(nullptr, context().links.get(second));
    EXPECT_FALSE(engine().Link_Remove(first));

    // A merge over a link that reads the merge.
    const int link = engine().Link_Create(b.get(), c.get(), 0);
    const int merged = engine().Linkable_CreateMerged(engine().Linkable_Get(link, 19), b.get());
    engine().Link_SetSource(link, generic(merged));
    EXPECT_TRUE(engine().Linkable_Remove(merged));
    EXPECT_EQ(nullptr, context().links.get(link));
    EXPECT_EQ(nullptr, context().linkables.get(merged));
    EXPECT_EQ(0, b->getNumHandlers());
    EXPECT_EQ(0, c->getNumHandlers());
}

TEST(LinkRemoval, RemovingAnAvatarUnlinksItsBones)
{
    quvtest::TempDir folder;
    osg::ref_ptr<QuvAvatar> avatar = new QuvAvatar;
    ASSERT_TRUE(avatar->load(quvtest::writeFixtureCharacter(folder.path()).c_str(), 0));
    const int id = engine().AddNode(avatar.get(), 0, -1);
    Ref follower = new CountingLinkable;
    const int link = engine().Link_Create(engine().Linkable_Get(id * 256 + 1, 5), follower.get(), 0);
    const int into = engine().Link_Create(follower.get(), engine().Linkable_Get(id * 256, 5), 0);
    engine().Node_Remove(id, false);
    EXPECT_EQ(nullptr, context().links.get(link));
    EXPECT_EQ(nullptr, context().links.get(into));
}

TEST(LinkRemoval, RemovingAnExtensionSensorUnlinksIt)
{
    osg::ref_ptr<LinkSensor> sensor = new LinkSensor;
    Ref other = new CountingLinkable;
    const int id = context().extensionSensors.add(sensor.get());
    const int link = engine().Link_Create(sensor.get(), other.get(), 0);
    EXPECT_TRUE(engine().Extension_RemoveSensor(id));
    EXPECT_EQ(nullptr, context().links.get(link));
    EXPECT_FALSE(engine().Extension_RemoveSensor(id));
}

// Links, proxies and users alive at shutdown, some holding each other: the
// engine's destruction releases them all (checked by the leak checker of the
// sanitizer builds when the program ends).
TEST(LinkRemoval, ShutdownReleasesLinksThatHoldEachOther)
{
    Ref a = new CountingLinkable, b = new CountingLinkable;
    const int first = engine().Link_Create(a.get(), b.get(), 0);
    const int second = engine().Link_Create(engine().Linkable_Get(first, 19), a.get(), 0);
    engine().Link_SetSource(first, engine().Linkable_Get(second, 19));
    const int op = engine().Link_AddOperator(first, 11, 0, 0);
    engine().Link_SetOperator(first, op, static_cast<float>(second), 19.0f, 7.0f, 0.0f);
    const int merged = engine().Linkable_CreateMerged(engine().Linkable_Get(first, 19), a.get());
    engine().ProxyLinkable_SetLinkable(merged, 1, generic(merged));
    const int user = engine().User_Add("Linked", 0);
    engine().User_SetTracker(user, "hand", generic(merged), 0);
    engine().Update(0x80, 0.0);
    SUCCEED();
}

} // namespace
