#include "platform/xml/Markup.h"

#include <pugixml.hpp>

#include <sstream>

namespace quv {

namespace {

// Predefined entities and character references are read; the document type
// is skipped, so no entity it declares (internal or external) is expanded.
constexpr unsigned kParseOptions = pugi::parse_default;

pugi::xml_node nodeOf(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

pugi::xml_node firstElement(pugi::xml_node from, const char* name)
{
    for (pugi::xml_node node = from; node; node = node.next_sibling())
        if (node.type() == pugi::node_element && (!name || std::string(node.name()) == name))
            return node;
    return pugi::xml_node();
}

} // namespace

std::string MarkupElement::name() const { return _node ? nodeOf(_node).name() : ""; }

std::string MarkupElement::text() const { return _node ? nodeOf(_node).text().get() : ""; }

bool MarkupElement::hasAttribute(const char* name) const
{
    return _node && name && nodeOf(_node).attribute(name);
}

std::string MarkupElement::attribute(const char* name) const
{
    return _node && name ? nodeOf(_node).attribute(name).value() : "";
}

MarkupElement MarkupElement::firstChild(const char* name) const
{
    return _node ? MarkupElement(firstElement(nodeOf(_node).first_child(), name).internal_object())
                 : MarkupElement();
}

MarkupElement MarkupElement::nextSibling(const char* name) const
{
    return _node ? MarkupElement(firstElement(nodeOf(_node).next_sibling(), name).internal_object())
                 : MarkupElement();
}

MarkupElement MarkupElement::appendChild(const char* name)
{
    return _node ? MarkupElement(nodeOf(_node).append_child(name).internal_object()) : MarkupElement();
}

void MarkupElement::setText(const std::string& text)
{
    if (_node)
        nodeOf(_node).text().set(text.c_str());
}

void MarkupElement::setAttribute(const char* name, const std::string& value)
{
    if (!_node || !name)
        return;
    pugi::xml_node node = nodeOf(_node);
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

Markup::Markup() : _document(new pugi::xml_document) {}

Markup::~Markup() = default;

bool Markup::loadFile(const std::string& path)
{
    if (_document->load_file(path.c_str(), kParseOptions, pugi::encoding_auto))
        return true;
    _document->reset();
    return false;
}

bool Markup::loadText(const char* bytes, std::size_t length)
{
    if (bytes && _document->load_buffer(bytes, length, kParseOptions, pugi::encoding_auto))
        return true;
    _document->reset();
    return false;
}

MarkupElement Markup::root(const char* name) const
{
    return MarkupElement(firstElement(_document->first_child(), name).internal_object());
}

MarkupElement Markup::appendRoot(const char* name)
{
    return MarkupElement(_document->append_child(name).internal_object());
}

std::string Markup::text() const
{
    std::ostringstream out;
    _document->save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace quv
