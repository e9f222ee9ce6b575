/*
 * Wraps pugixml. XmlDocument parses UTF-8 or QString text and rejects input that lacks exactly one
 * top element or has text at the top. XmlNode is a raw node pointer into the document, usable only
 * while the document keeps that parse. Its walks see element nodes only, and names and attributes
 * compare with textEquals.
 */
#include "platform/Xml.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/TextRules.h"

#include <pugixml.hpp>

namespace edgemark {

namespace {
pugi::xml_node wrap(pugi::xml_node_struct *n)
{
    // A null pointer gives pugixml's null node, whose child and sibling calls give null nodes
    // again, so walks from a null XmlNode end at once.
    return pugi::xml_node(n);
}

pugi::xml_node nextElement(pugi::xml_node n)
{
    // Skips text, comment and other non-element nodes; past the last sibling it gives a null node.
    while (n && n.type() != pugi::node_element)
        n = n.next_sibling();
    return n;
}
} // namespace

QString XmlNode::name() const
{
    return m_node ? QString::fromUtf8(wrap(m_node).name()) : QString();
}

bool XmlNode::nameIs(std::string_view name) const
{
    return m_node && textEquals(std::string_view(wrap(m_node).name()), name);
}

int XmlNode::childCount() const
{
    int count = 0;
    // Counts by walking all children each time, so the cost grows with the number of siblings.
    for (auto n = nextElement(wrap(m_node).first_child()); n; n = nextElement(n.next_sibling()))
        ++count;
    return count;
}

XmlNode XmlNode::child(int index) const
{
    if (index < 0)
        return {};
    auto n = nextElement(wrap(m_node).first_child());
    // An index at or past the count runs off the end and gives a null node.
    for (int i = 0; n && i < index; ++i)
        n = nextElement(n.next_sibling());
    return XmlNode(n.internal_object());
}

XmlNode XmlNode::firstChild() const
{
    return XmlNode(nextElement(wrap(m_node).first_child()).internal_object());
}

XmlNode XmlNode::nextSibling() const
{
    return XmlNode(nextElement(wrap(m_node).next_sibling()).internal_object());
}

QString XmlNode::attribute(std::string_view name) const
{
    if (!m_node)
        return {};
    for (auto a = wrap(m_node).first_attribute(); a; a = a.next_attribute()) {
        // The first attribute whose name matches without ASCII case wins: with Name="a" before
        // name="b", asking for "name" gives "a".
        if (textEquals(std::string_view(a.name()), name))
            return QString::fromUtf8(a.value());
    }
    return {};
}

bool XmlNode::attributeIs(std::string_view name, std::string_view value) const
{
    if (!m_node)
        return false;
    for (auto a = wrap(m_node).first_attribute(); a; a = a.next_attribute()) {
        if (textEquals(std::string_view(a.name()), name))
            return textEquals(std::string_view(a.value()), value);
    }
    // An absent attribute counts as empty, so attributeIs("x", "") is true when x is missing.
    return value.empty();
}

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;

void XmlDocument::loadText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    loadUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void XmlDocument::loadUtf8(std::string_view utf8)
{
    // Cleared first, so that after any failure the document is empty and documentElement is null.
    m_doc->reset();
    // Default parse: no DOCTYPE node, no entity beyond the five predefined ones, nothing
    // fetched from outside.
    const pugi::xml_parse_result result =
        m_doc->load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        m_doc->reset();
        throw XmlError(QStringLiteral("XML parse error: %1 at offset %2")
                           .arg(QString::fromUtf8(result.description()))
                           .arg(qlonglong(result.offset)),
                       QStringLiteral("The input is not well-formed XML"));
    }
    // pugixml tolerates several top-level elements and stray text; a well-formed document
    // has exactly one element at the top and no text beside it.
    int elements = 0;
    for (auto n = m_doc->first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element)
            ++elements;
        else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            // Text at the top level forces the count past one, so the check below throws.
            elements = 2;
            break;
        }
    }
    // Zero elements, as in a document of comments only, fails too.
    if (elements != 1) {
        m_doc->reset();
        throw XmlError(QStringLiteral("XML parse error: the document needs exactly one root element"),
                       QStringLiteral("The input is not well-formed XML"));
    }
}

void XmlDocument::loadFile(const QString &path)
{
    QByteArray bytes;
    if (!readWholeFile(path, bytes)) {
        // Not an XmlError: callers that catch a parse failure must not take a missing or
        // unreadable file for a malformed one.
        m_doc->reset();
        throw EdgemarkError(QStringLiteral("Cannot read ") + path,
                            QStringLiteral("The file cannot be read"));
    }
    loadUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
}

XmlNode XmlDocument::documentElement() const
{
    // A null node when the document holds no element.
    return XmlNode(m_doc->document_element().internal_object());
}

} // namespace edgemark
