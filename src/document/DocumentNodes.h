#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

// Small helpers over pugixml nodes for the player data document. Positions follow the file:
// attributes in their stored order, children counted as elements only, so a comment or a
// processing instruction inside a station never shifts which song a list line addresses.
namespace DocumentNodes {

QString text(const pugi::char_t* utf8);
QByteArray utf8(const QString& text);

// `text` without the characters XML 1.0 cannot hold (control characters other than tab, line
// feed and carriage return; unpaired surrogates; U+FFFE and U+FFFF). Written as they are they
// would make the file unreadable for the player and for the next load.
QString xmlSafe(const QString& text);

// True when `name` can name an element or attribute that is created from caller data.
bool isSafeName(const QString& name);

// The child of `parent` named `element` whose attribute `id` equals `id`, compared as text
// (never spliced into a query, so any character in an id is harmless).
pugi::xml_node entry(pugi::xml_node parent, const char* element, const QString& id);

// The element child at 0-based `index` (only elements counted), optionally only children named
// `name`; null when there is none.
pugi::xml_node elementAt(pugi::xml_node parent, int index, const char* name = nullptr);

// The attribute at 1-based `position`; null when the element has fewer.
pugi::xml_attribute attributeAt(pugi::xml_node element, int position);
QString attributeTextAt(pugi::xml_node element, int position);

// Sets the attribute at 1-based `position`. When the element has fewer attributes the one named
// `name` is set, appended if it does not exist yet (never a duplicate name).
void setAttributeAt(pugi::xml_node element, int position, const char* name, const QString& value);

// Sets attribute `name`, appending it if it does not exist yet.
void setAttribute(pugi::xml_node element, const char* name, const QString& value);

// All text below `element` (text and CDATA), as a DOM `text` property reads it.
QString elementText(pugi::xml_node element);

// The value of the first child when it is text or CDATA; empty otherwise.
QString firstChildText(pugi::xml_node element);

// Replaces the value of the first child, keeping whether it is text or CDATA; an element without
// a text first child gets a CDATA section in front.
void setFirstChildText(pugi::xml_node element, const QString& value);

// Makes `value` the whole content of `element`: a CDATA section when the content was one,
// plain text otherwise.
void replaceElementText(pugi::xml_node element, const QString& value);

}  // namespace DocumentNodes
