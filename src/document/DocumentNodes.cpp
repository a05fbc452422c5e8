/*
 * Implements the node helpers the player document code uses to read and write pugixml trees with
 * Qt strings. Text crosses between QString and pugixml's UTF-8 strings through text and utf8.
 * Values pass through xmlSafe before they are stored, and caller-given names pass through
 * isSafeName before elements or attributes are made from them. Lookups find children by their id
 * attribute or by counting element children only, and find attributes by 1-based position in
 * stored order. The setters add a missing attribute or text child instead of giving up.
 */
#include "document/DocumentNodes.h"

#include <cstring>

namespace DocumentNodes {

namespace {

// Receives one UTF-16 unit widened to char32_t from xmlSafe, so a lone surrogate reaches the
// 0xD800–0xDFFF test and is rejected; proper pairs never get here.
bool isXmlCharacter(char32_t c) {
    if (c < 0x20) {
        return c == 0x09 || c == 0x0A || c == 0x0D;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        return false;
    }
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Only ASCII letters and underscore may start a name; a colon or a non-ASCII letter is refused
// even where XML would allow it, and "2nd" fails on its first character.
bool isNameStart(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
}

bool isNameCharacter(QChar c) {
    return isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLatin1Char('-') || c == QLatin1Char('.');
}

bool isText(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Recurses into nested elements, so text at any depth is joined in document order, while comments
// and processing instructions add nothing: for <a>x<b>y</b>z</a> the result is "xyz".
void appendElementText(pugi::xml_node node, QByteArray& out) {
    for (pugi::xml_node child : node.children()) {
        if (isText(child)) {
            out.append(child.value());
        } else if (child.type() == pugi::node_element) {
            appendElementText(child, out);
        }
    }
}

}  // namespace

QString text(const pugi::char_t* utf8) {
    return QString::fromUtf8(utf8);
}

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

QString xmlSafe(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(c);
            result.append(text.at(++i));
        } else if (isXmlCharacter(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}

bool isSafeName(const QString& name) {
    // Empty names and names beginning with a digit, hyphen or dot are refused before the loop
    // checks the remaining characters.
    if (name.isEmpty() || !isNameStart(name.front())) {
        return false;
    }
    for (const QChar c : name) {
        if (!isNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

pugi::xml_node entry(pugi::xml_node parent, const char* element, const QString& id) {
    // Converted once, so each child's id is compared byte for byte; the first match in document
    // order wins, and children without an id are skipped.
    const QByteArray wanted = utf8(id);
    for (pugi::xml_node child : parent.children(element)) {
        const pugi::xml_attribute childId = child.attribute("id");
        if (childId && std::strcmp(childId.value(), wanted.constData()) == 0) {
            return child;
        }
    }
    return {};
}

pugi::xml_node elementAt(pugi::xml_node parent, int index, const char* name) {
    // Only elements advance position, and only those named name when one is given, so with
    // children comment, <song/>, <song/> index 1 is the second song.
    if (index < 0) {
        return {};
    }
    int position = 0;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element ||
            (name != nullptr && std::strcmp(child.name(), name) != 0)) {
            continue;
        }
        if (position++ == index) {
            return child;
        }
    }
    return {};
}

pugi::xml_attribute attributeAt(pugi::xml_node element, int position) {
    // Counting starts at 1, so position 0 or below never matches and gives a null attribute.
    int current = 1;
    for (pugi::xml_attribute attribute : element.attributes()) {
        if (current++ == position) {
            return attribute;
        }
    }
    return {};
}

QString attributeTextAt(pugi::xml_node element, int position) {
    // A null attribute has pugixml's empty value, so a position past the end reads as an empty
    // string.
    return text(attributeAt(element, position).value());
}

void setAttributeAt(pugi::xml_node element, int position, const char* name, const QString& value) {
    // With no attribute at that position, falls back to the attribute found by name, so an
    // existing attribute of that name elsewhere is reused, not duplicated.
    pugi::xml_attribute attribute = attributeAt(element, position);
    if (attribute) {
        attribute.set_value(utf8(value).constData());
    } else {
        setAttribute(element, name, value);
    }
}

void setAttribute(pugi::xml_node element, const char* name, const QString& value) {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) {
        attribute = element.append_attribute(name);
    }
    attribute.set_value(utf8(value).constData());
}

QString elementText(pugi::xml_node element) {
    QByteArray out;
    appendElementText(element, out);
    return QString::fromUtf8(out);
}

QString firstChildText(pugi::xml_node element) {
    // An element without children has a null first child, which is not text, so the result is
    // empty.
    const pugi::xml_node first = element.first_child();
    return isText(first) ? text(first.value()) : QString();
}

void setFirstChildText(pugi::xml_node element, const QString& value) {
    pugi::xml_node first = element.first_child();
    // When the first child is an element or comment, or there is none, a CDATA section goes in
    // front and the existing children stay after it.
    if (!isText(first)) {
        first = element.prepend_child(pugi::node_cdata);
    }
    first.set_value(utf8(value).constData());
}

void replaceElementText(pugi::xml_node element, const QString& value) {
    // The kind is read before remove_children discards the old content.
    const pugi::xml_node_type kind =
        element.first_child().type() == pugi::node_cdata ? pugi::node_cdata : pugi::node_pcdata;
    element.remove_children();
    // Empty plain text leaves the element with no children, but an empty CDATA section is still
    // written, so the element keeps its CDATA form as <![CDATA[]]>.
    if (!value.isEmpty() || kind == pugi::node_cdata) {
        element.append_child(kind).set_value(utf8(value).constData());
    }
}

}  // namespace DocumentNodes
