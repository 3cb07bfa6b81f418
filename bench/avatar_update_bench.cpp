// The update of avatars per frame: the mixer (a cycle and an action), the
// skeleton and the skinning of every model, for 1 and for 50 avatars sharing
// one core model. The character is the tests' fixture (6 vertices), alone or
// with a cloak of 4,096 vertices, each moved by two bones. Skinned on the
// CPU, and with every sub-mesh on the GPU path (the skinning effect under the
// scene composer: the update writes bone rows only; needs a display,
// xvfb-run -a). Reports microseconds per frame.

#include "anim/QuvAvatar.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "platform/cal3d/CoreModel.h"
#include "platform/cal3d/Model.h"
#include "platform/cal3d/SubMesh.h"
#include "platform/x11/X11Display.h"
#include "tests/support/FixtureCharacter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCloakSide = 64;

// A grid of kCloakSide x kCloakSide vertices over the fixture's body (x -0.5
// to 0.5, y 0 to 2, just in front of it), each vertex shared between the two
// bones nearest its height.
std::string cloakMesh()
{
    std::ostringstream out;
    const int vertices = kCloakSide * kCloakSide;
    const int faces = 2 * (kCloakSide - 1) * (kCloakSide - 1);
    out << "<MESH VERSION=\"1100\" NUMSUBMESH=\"1\">\n  <SUBMESH NUMVERTICES=\"" << vertices << "\" NUMFACES=\"" << faces
        << "\" MATERIAL=\"0\" NUMLODSTEPS=\"0\" NUMSPRINGS=\"0\" NUMTEXCOORDS=\"0\">\n";
    for (int v = 0; v < vertices; ++v)
    {
        const float x = static_cast<float>(v % kCloakSide) / (kCloakSide - 1) - 0.5f;
        const float y = 2.0f * static_cast<float>(v / kCloakSide) / (kCloakSide - 1);
        const int lower = y < 1.0f ? 0 : 1;
        const float upper = y - static_cast<float>(lower);
        out << "    <VERTEX ID=\"" << v << "\" NUMINFLUENCES=\"2\">\n      <POS>" << x << " " << y
            << " 0.01</POS>\n      <NORM>0 0 1</NORM>\n      <INFLUENCE ID=\"" << lower << "\">" << 1.0f - upper
            << "</INFLUENCE>\n      <INFLUENCE ID=\"" << lower + 1 << "\">" << upper << "</INFLUENCE>\n    </VERTEX>\n";
    }
    for (int row = 0; row + 1 < kCloakSide; ++row)
        for (int column = 0; column + 1 < kCloakSide; ++column)
        {
            const int a = row * kCloakSide + column;
            const int c = a + kCloakSide;
            out << "    <FACE VERTEXID=\"" << a << " " << a + 1 << " " << c + 1 << "\" />\n    <FACE VERTEXID=\"" << a
                << " " << c + 1 << " " << c << "\" />\n";
        }
    out << "  </SUBMESH>\n</MESH>\n";
    return out.str();
}

// The fixture character in a fresh temporary folder, removed at the end:
// "character.cfg" alone, "cloaked.cfg" with the cloak.
class Character
{
public:
    Character()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quvbench-XXXXXX").string();
        _folder = mkdtemp(pattern.data()) ? pattern : std::string();
        _paths[0] = quvtest::writeFixtureCharacter(_folder);
        std::ofstream(_folder + "/cloak.xmf") << cloakMesh();
        _paths[1] = quvtest::writeFixtureCharacter(_folder, "cloaked.cfg", "mesh = cloak.xmf\n");
        for (int i = 0; i < 2; ++i)
        {
            _cores[i] = new osgCal3D::CoreModel;
            _cores[i]->loadConfigurationFile(_paths[i], 0, nullptr);
        }
    }
    ~Character() { std::filesystem::remove_all(_folder); }
    osgCal3D::CoreModel* core(bool cloaked) const { return _cores[cloaked ? 1 : 0].get(); }
    const std::string& path(bool cloaked) const { return _paths[cloaked ? 1 : 0]; }

private:
    std::string _folder;
    std::string _paths[2];
    osg::ref_ptr<osgCal3D::CoreModel> _cores[2];
};

Character& character()
{
    static Character made;
    return made;
}

void animate(osgCal3D::Model& model)
{
    model.startCycle(0, 1.0f, 0.0f);
    model.startAction(1, 0.1f, 0.1f, 1.0f, true, 0.0f, 1.0f);
}

void updates(benchmark::State& state, const std::vector<osgCal3D::Model*>& models)
{
    for (auto _ : state)
        for (osgCal3D::Model* model : models)
            model->update(1.0f / 60.0f);
    state.counters["avatars"] = static_cast<double>(models.size());
}

void AvatarUpdate(benchmark::State& state)
{
    std::vector<osg::ref_ptr<osgCal3D::Model>> held;
    std::vector<osgCal3D::Model*> models;
    for (int i = 0; i < state.range(0); ++i)
    {
        held.push_back(new osgCal3D::Model(character().core(state.range(1) != 0)));
        animate(*held.back());
        models.push_back(held.back().get());
    }
    updates(state, models);
}

// The engine, its window and the scene composer's id; null without a display.
Quv* engine(int& composer)
{
    static int sceneComposer = -1;
    static Quv* started = [] {
        Quv* e = quv::x11::display() ? Quv::instance(false) : nullptr;
        if (!e || !e->Init(0) || !e->BeginRenderLoop())
            return static_cast<Quv*>(nullptr);
        sceneComposer = e->AddEffectComposer("fx/scene_composer.quvfx");
        return e;
    }();
    composer = sceneComposer;
    return started;
}

void frame(Quv& e)
{
    e.BeginFrame();
    e.Update();
    e.Draw();
}

void AvatarUpdateOnGpu(benchmark::State& state)
{
    int composer = -1;
    Quv* e = engine(composer);
    if (!e || composer < 0)
    {
        state.SkipWithError("needs a display (xvfb-run -a) and fx/scene_composer.quvfx");
        return;
    }
    std::vector<int> ids;
    std::vector<osgCal3D::Model*> models;
    for (int i = 0; i < state.range(0); ++i)
    {
        const int id = e->AddAvatar(0, -1, character().path(state.range(1) != 0).c_str(), 0);
        e->Node_SetTranslation(id, 0.0f, 0.82f, 5.0f, 0);
        e->Node_ApplyEffectComposer(id, composer, nullptr, -1);
        e->Node_SetMode(id, nullptr, -32, true, -1, 0);
        ids.push_back(id);
        auto* avatar = dynamic_cast<QuvAvatar*>(QuvEngineState::get().context().nodes.get(id));
        models.push_back(avatar->getCharacterModel());
        animate(*models.back());
    }
    // A drawn frame finds the skinning program; the next step takes the GPU path.
    for (int i = 0; i < 3; ++i)
        frame(*e);
    for (osgCal3D::Model* model : models)
        for (const osg::ref_ptr<osgCal3D::SubMesh>& subMesh : model->getSubMeshes())
            if (!subMesh->isSkinnedOnGpu())
                state.SkipWithError("a sub-mesh did not take the GPU path");
    if (!state.error_occurred())
        updates(state, models);
    for (int id : ids)
        e->Node_Remove(id, false);
}

// Arguments: avatars, and 1 with the cloak.
BENCHMARK(AvatarUpdate)->ArgsProduct({{1, 50}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(AvatarUpdateOnGpu)->ArgsProduct({{1, 50}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
