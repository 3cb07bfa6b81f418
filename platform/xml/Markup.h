#pragma once
// XML documents: reading a file or text into a tree of elements, and writing
// a tree built element by element. Only what the engine's files need: element
// names, their first text and attributes. A document type declaration is
// skipped and entities other than the five predefined ones and character
// references stay as written: nothing outside the text is ever fetched.

#include <cstddef>
#include <memory>
#include <string>

namespace pugi {
struct xml_node_struct;
class xml_document;
} // namespace pugi

namespace quv {

// One element of a Markup document; a null element (false) stands for one
// that was not found. Valid while its document lives.
class MarkupElement
{
public:
    MarkupElement() = default;

    // Whether this is an element (false for a null one).
    explicit operator bool() const { return _node != nullptr; }
    // The element's name; "" for a null element.
    std::string name() const;
    // The text of the element's first text child; "" when it has none.
    std::string text() const;
    // Whether the attribute is present; false for a null element.
    bool hasAttribute(const char* name) const;
    // The attribute's value; "" when absent.
    std::string attribute(const char* name) const;
    // The first child element of that name (any name for null); null when none.
    MarkupElement firstChild(const char* name = nullptr) const;
    // The next sibling element of that name (any name for null); null when none.
    MarkupElement nextSibling(const char* name = nullptr) const;

    // Appends a child element; null when this element is null.
    MarkupElement appendChild(const char* name);
    // Replaces the element's text (escaped when written); nothing for a null element.
    void setText(const std::string& text);
    // Sets an attribute (escaped when written); nothing for a null element.
    void setAttribute(const char* name, const std::string& value);

    // Two elements are equal when they are the same element of one document.
    bool operator==(const MarkupElement& other) const { return _node == other._node; }
    bool operator!=(const MarkupElement& other) const { return _node != other._node; }

private:
    friend class Markup;
    explicit MarkupElement(pugi::xml_node_struct* node) : _node(node) {}
    pugi::xml_node_struct* _node = nullptr;
};

class Markup
{
public:
    Markup();
    ~Markup();
    Markup(const Markup&) = delete;
    Markup& operator=(const Markup&) = delete;

    // Replaces the document with the file's; false (an empty document) when
    // the file cannot be read or is not well-formed XML.
    bool loadFile(const std::string& path);
    // The same from bytes in memory.
    bool loadText(const char* bytes, std::size_t length);

    // The top-level element of that name (any name for null); null when none.
    MarkupElement root(const char* name = nullptr) const;
    // Appends a top-level element to the document.
    MarkupElement appendRoot(const char* name);
    // The document as UTF-8 text with an XML declaration, indented by tabs.
    std::string text() const;

private:
    std::unique_ptr<pugi::xml_document> _document;
};

} // namespace quv
