// The 3D sound engine plug-in of the tests (libsound3d_test.so). It plays
// nothing: it writes each call the host makes as one line to the file named
// by $QUV_TEST_PLUGIN_LOG (nothing without it), so that tests can follow what
// the host asked for. $QUV_TEST_SOUND3D_FAIL set to "create", "init" or
// "sound" makes that step fail.
//
//     init hwnd=<id>                  createSound file=<name>
//     listener <16 numbers>           setMatrix <id> <16 numbers>
//     update                          play|loop|pause|stop <id> <value>
//     command engine                  action12 <id> <a> <b> <c>
//     command <id>                    action13|action14 <id> <a>
//     release sound <id>              release engine

#include "media/Sound3DPlugin.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void log(const std::string& line)
{
    const char* path = std::getenv("QUV_TEST_PLUGIN_LOG");
    if (!path || !*path)
        return;
    if (std::FILE* file = std::fopen(path, "a"))
    {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

bool failing(const char* step)
{
    const char* fail = std::getenv("QUV_TEST_SOUND3D_FAIL");
    return fail && std::strcmp(fail, step) == 0;
}

std::string numbers(const float* values, int count)
{
    std::string text;
    char number[32];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(number, sizeof(number), "%s%g", i ? " " : "", static_cast<double>(values[i]));
        text += number;
    }
    return text;
}

class TestSound : public Sound3DObject
{
public:
    // The id leaves with Remove, before the host lets go of the sound.
    ~TestSound() override { log("release sound " + std::to_string(_firstId)); }

    void SetID(int id) override
    {
        Sound3DObject::SetID(id);
        if (_firstId < 0)
            _firstId = _id;
    }

    void setMatrix(const float* matrix) override { log("setMatrix " + id() + " " + numbers(matrix, 16)); }
    void action12(float a, float b, float c) override
    {
        const float values[] = {a, b, c};
        log("action12 " + id() + " " + numbers(values, 3));
    }
    void command(quv::Data&) override { log("command " + id()); }
    void play(float value) override { act("play", value, true); }
    void loop(float value) override { act("loop", value, true); }
    void pause(float value) override { act("pause", value, false); }
    void stop(float value) override { act("stop", value, false); }
    bool isActive() override { return _playing; }
    void action13(float a) override { act("action13", a, _playing); }
    float getTime() override { return 1.5f; }
    float getDuration() override { return 4.0f; }
    int getState() override { return _playing ? 1 : 0; }
    void action14(float a) override { act("action14", a, _playing); }

private:
    std::string id() const { return std::to_string(_id); }
    void act(const char* what, float value, bool playing)
    {
        log(std::string(what) + " " + id() + " " + numbers(&value, 1));
        _playing = playing;
    }

    bool _playing = false;
    int _firstId = -1;
};

class TestEngine : public Sound3DEngine
{
public:
    ~TestEngine() override { log("release engine"); }

    const char* getName() override { return "Sound3D test engine"; }
    bool init(quv::Data& data) override
    {
        log("init hwnd=" + std::to_string(data.getValueOr<std::uint64_t>("hwnd", 0)));
        return !failing("init");
    }
    Sound3DObject* createSound(quv::Data& data) override
    {
        const char* file = data.getValueOr<const char*>("file", nullptr);
        log(std::string("createSound file=") + (file ? file : ""));
        return failing("sound") ? nullptr : new TestSound;
    }
    void setListenerMatrix(const float* matrix) override { log("listener " + numbers(matrix, 16)); }
    void command(quv::Data&) override { log("command engine"); }
    void update(const quv::Event&) override { log("update"); }
};

} // namespace

extern "C" __attribute__((visibility("default"))) Sound3DEngine* CreateSound3DEngine()
{
    return failing("create") ? nullptr : new TestEngine;
}
