#pragma once

#include <QString>
#include <memory>
#include <string_view>

namespace pugi {
class xml_document;
class xml_node_struct;
} // namespace pugi

namespace edgemark {

// An element of an XmlDocument. Only element children count: whitespace, text, comments and
// processing instructions are never children. A null node answers with empty values.
class XmlNode {
public:
    XmlNode() = default;

    bool isNull() const { return m_node == nullptr; }
    QString name() const;
    // Name test with the program's text equality, without building a QString.
    bool nameIs(std::string_view name) const;
    int childCount() const;
    // Element child by 0-based index; a null node when there is none.
    XmlNode child(int index) const;
    XmlNode firstChild() const;
    XmlNode nextSibling() const;
    // Attribute text; empty when the element does not carry it.
    QString attribute(std::string_view name) const;
    bool attributeIs(std::string_view name, std::string_view value) const;

private:
    friend class XmlDocument;
    explicit XmlNode(pugi::xml_node_struct *node) : m_node(node) {}
    pugi::xml_node_struct *m_node = nullptr;
};

// A parsed document. Parsing replaces what the document held; input that is not well-formed
// throws XmlError; a file that cannot be read throws a plain EdgemarkError. No DTD is
// processed and no external entity is ever loaded.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    void loadText(const QString &text);
    void loadUtf8(std::string_view utf8);
    void loadFile(const QString &path);
    // Null when nothing was parsed.
    XmlNode documentElement() const;

private:
    std::unique_ptr<pugi::xml_document> m_doc;
};

} // namespace edgemark
