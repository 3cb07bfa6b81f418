// Feeds its input to the block description language's parser, then reads
// every part of the tree through every accessor.

#include "effects/language/Lexer.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

volatile size_t sink;

void readToken(const quv::Token& token)
{
    sink = sink + token.getText().size() + token.getLowerText().size();
    sink = sink + static_cast<size_t>(token.toInt(-1)) + static_cast<size_t>(token.toFloat(-1.0f) != 0.0f);
    sink = sink + token.toBool(false) + token.toBool(true);
}

void readProperty(const quv::BlockProperty& property)
{
    for (const quv::Token& value : property.values)
        readToken(value);
    sink = sink + property.getBool(true) + static_cast<size_t>(property.getInt(-1)) + property.getString("").size();
    sink = sink + property.hasValue("modify", 1) + property.hasValue(property.name, 0);
    std::vector<int> ints;
    property.getInts(ints);
    std::vector<int> three(3, -1);
    property.getInts(three);
    std::vector<float> floats;
    property.getFloats(floats);
    std::vector<float> four(4, -1.0f);
    property.getFloats(four);
    sink = sink + ints.size() + three.size() + floats.size() + four.size();
}

void readBlock(const quv::Block& block)
{
    for (const quv::Token& value : block.values)
        readToken(value);
    for (const quv::BlockProperty& property : block.properties)
    {
        readProperty(property);
        const std::string& name = property.name;
        sink = sink + (block.findProperty(name) != nullptr) + block.getBool(name, false) +
               static_cast<size_t>(block.getInt(name, 0)) + block.getString(name, "").size() +
               block.getLowerString(name, "X").size() + block.hasValue(name, "on", 0);
        std::vector<int> ints;
        block.getInts(name, ints);
        std::vector<float> floats(2, 0.0f);
        block.getFloats(name, floats);
    }
    for (const quv::BlockSection& section : block.sections)
    {
        sink = sink + section.text.size();
        for (const quv::Token& value : section.values)
            readToken(value);
    }
    for (const quv::Block& child : block.children)
        readBlock(child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    quv::Block root;
    quv::parseBlocks(in, "<fuzz>", root);
    readBlock(root);
    return 0;
}
