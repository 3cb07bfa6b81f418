// The update of fixture avatars per frame: the mixer (a cycle and an
// action), the skeleton and the CPU skinning of every model, for 1 and for
// 50 avatars sharing one core model. Reports microseconds per frame.

#include "platform/cal3d/CoreModel.h"
#include "platform/cal3d/Model.h"
#include "tests/support/FixtureCharacter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The fixture character in a fresh temporary folder, removed at the end.
class Character
{
public:
    Character()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quvbench-XXXXXX").string();
        _folder = mkdtemp(pattern.data()) ? pattern : std::string();
        _core = new osgCal3D::CoreModel;
        _core->loadConfigurationFile(quvtest::writeFixtureCharacter(_folder), 0, nullptr);
    }
    ~Character() { std::filesystem::remove_all(_folder); }
    osgCal3D::CoreModel* core() const { return _core.get(); }

private:
    std::string _folder;
    osg::ref_ptr<osgCal3D::CoreModel> _core;
};

void AvatarUpdate(benchmark::State& state)
{
    static Character character;
    std::vector<osg::ref_ptr<osgCal3D::Model>> models;
    for (int i = 0; i < state.range(0); ++i)
    {
        osg::ref_ptr<osgCal3D::Model> model = new osgCal3D::Model(character.core());
        model->startCycle(0, 1.0f, 0.0f);
        model->startAction(1, 0.1f, 0.1f, 1.0f, true, 0.0f, 1.0f);
        models.push_back(model);
    }
    for (auto _ : state)
        for (const osg::ref_ptr<osgCal3D::Model>& model : models)
            model->update(1.0f / 60.0f);
    state.counters["avatars"] = static_cast<double>(state.range(0));
}

BENCHMARK(AvatarUpdate)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
