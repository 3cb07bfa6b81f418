// Laying out a long text with wrap and fit (TextUtils::layoutText), and
// feeding 100,000 vertices into one on-the-fly layer.

#include "core/Quv.h"
#include "scene/TextUtils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

Quv& engine()
{
    static Quv* instance = Quv::instance(false);
    return *instance;
}

// 2,000 characters of words of varied length.
std::string longText()
{
    static const char* const words[] = {"layout ", "a ", "bounding ", "box ", "wraps ", "text ", "into ", "lines "};
    std::string text;
    for (int i = 0; text.size() < 2000; ++i)
        text += words[i % 8];
    return text.substr(0, 2000);
}

void LayoutWrapAndFit(benchmark::State& state)
{
    engine();
    osg::ref_ptr<TextUtils::Settings> settings = new TextUtils::Settings;
    settings->fontSize = 20;
    settings->overflow = 1 | 2;
    settings->alignment = 0;
    osg::ref_ptr<osgText::Text> text = TextUtils::createText();
    const std::string value = longText();
    const float rect[4] = {0.0f, 0.0f, 800.0f, 600.0f};
    for (auto _ : state)
        TextUtils::layoutText(text.get(), value, rect, *settings);
}
BENCHMARK(LayoutWrapAndFit)->Unit(benchmark::kMillisecond);

void VerticesIntoOneLayer(benchmark::State& state)
{
    for (auto _ : state)
    {
        engine().OTF_StartLayer(GL_TRIANGLES, "bench");
        for (int i = 0; i < 100000; ++i)
            engine().OTF_Vertex(float(i % 100), float(i / 100), 0.0f);
        state.PauseTiming();
        engine().Node_Remove(engine().OTF_EndLayer(0, -1), false);
        state.ResumeTiming();
    }
}
BENCHMARK(VerticesIntoOneLayer)->Unit(benchmark::kMillisecond);

} // namespace
