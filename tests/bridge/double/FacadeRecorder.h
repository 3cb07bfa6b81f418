#pragma once
// The recorder behind the generated facade double of quvrun_rec: each doubled
// member writes one line with its name and input arguments, then answers with
// the value a test scripted through module _quvrec. The log and the scripts
// are shared by all threads under one lock.
//
// Lines: Name(arg, ...) with ints decimal, unsigned masks unsigned, floats
// "%.9g", texts as Python literals of their bytes (None for null), arrays as
// lists, quv::Data as a dict of its items, linkables as (id, type) or None.

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace quv {
class Data;
class Linkable;
} // namespace quv
struct QUV_AUDIO_FILTER_PARAMS;
struct QuvIntersectInfo;
struct QuvStencilFunc;
class QuvTextureCombiner;
class QuvTextureGen;

namespace quvrec {

// One scripted item: None, a number, a text or a list of numbers or texts.
struct Item
{
    enum Kind { None, Number, Text, List } kind = None;
    double number = 0.0;
    std::string text;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

// What a test scripted for one member: item 0 is the result, items 1 on the
// out-arguments in order. Empty when nothing was scripted.
class Script
{
public:
    explicit Script(std::vector<Item> items) : _items(std::move(items)) {}

    // The scripted result, else the fallback.
    template <typename T>
    T result(T fallback) const
    {
        const Item* item = at(0);
        return item && item->kind != Item::None ? convert(*item, fallback) : fallback;
    }
    // Fills the out-argument from scripted item n; leaves it alone when none.
    void fill(int n, float* out) const;
    void fill(int n, int* out) const;
    void fill(int n, bool* out) const;
    // A filter record from a list (type, frequency, q).
    void fill(int n, QUV_AUDIO_FILTER_PARAMS& out) const;
    void fill(int n, int& out) const;
    void fill(int n, unsigned& out) const;
    void fill(int n, unsigned long& out) const;
    void fill(int n, float& out) const;
    void fill(int n, bool& out) const;
    void fill(int n, std::list<int>& out) const;
    void fill(int n, std::list<std::string>& out) const;
    // A list of node ids: one valid record per id.
    void fill(int n, std::list<QuvIntersectInfo>& out) const;
    // A node id: a valid record naming it.
    void fill(int n, QuvIntersectInfo& out) const;

private:
    const Item* at(int n) const;
    static int convert(const Item& item, int) { return static_cast<int>(item.number); }
    static unsigned convert(const Item& item, unsigned) { return static_cast<unsigned>(item.number); }
    static unsigned long convert(const Item& item, unsigned long) { return static_cast<unsigned long>(item.number); }
    static bool convert(const Item& item, bool) { return item.number != 0.0; }
    static float convert(const Item& item, float) { return static_cast<float>(item.number); }
    static double convert(const Item& item, double) { return item.number; }
    static std::string convert(const Item& item, const std::string&) { return item.text; }
    // Texts and arrays stay valid until the thread's next doubled call.
    static const char* convert(const Item& item, const char*);
    static const float* convert(const Item& item, const float*);
    static float* convert(const Item& item, float*);

    std::vector<Item> _items;
};

// One log line in the making; finish() appends it and gives the script.
class Line
{
public:
    explicit Line(const char* member);

    void arg(int value);
    void arg(unsigned value);
    void arg(unsigned long value);
    void arg(float value);
    void arg(double value);
    void arg(bool value);
    void arg(const char* text);
    void arg(const std::string& text);
    void arg(const quv::Data& data);
    void arg(const quv::Linkable* linkable);
    void arg(const QuvStencilFunc* stencil);
    void arg(const QuvTextureCombiner* combiner);
    void arg(const QuvTextureGen* gen);
    // An array whose length the recorder cannot know: "<array>" or None.
    void arg(const void* array);
    // A filter record as [type, frequency, q].
    void arg(const QUV_AUDIO_FILTER_PARAMS& filter);
    // The first count values, or None for null.
    void array(const float* values, int count);
    void array(const int* values, int count);
    void array(const bool* values, int count);

    Script finish();

private:
    void next(const std::string& text);

    std::string _member;
    std::string _line;
};

// The text of a float as the lines show it ("%.9g").
std::string number(double value);
// Python's literal of the bytes of the text.
std::string bytesLiteral(const std::string& bytes);

} // namespace quvrec
