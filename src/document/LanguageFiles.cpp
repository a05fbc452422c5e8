/*
 * Reads the installation's language list and the per-language text files through XmlFile and
 * pugixml, and picks the language to show. ReadLanguageList and ReadLanguageTexts turn documents
 * into the plain structures of the header. ChooseLanguage builds paths with LanguageFilePath and
 * tries ReadLanguageTexts until one file reads. Elements match by exact name, except section
 * names, which ignore case. Attributes are read by position, so their names do not matter, and
 * entries are appended in file order.
 */
#include "document/LanguageFiles.h"

#include <cstring>
#include <optional>

#include "document/DocumentNodes.h"
#include "platform/XmlFile.h"

namespace {

using DocumentNodes::attributeTextAt;
using DocumentNodes::elementText;

// Non-element nodes are excluded first, so text and comment nodes never match.
bool isNamed(pugi::xml_node node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// Section names are matched without letter case; they are plain ASCII words.
bool isSection(pugi::xml_node node, const char* name) {
    // Compared as QString without case, so "FormCaptions" and "FORMCAPTIONS" both match.
    return node.type() == pugi::node_element &&
           QString::fromUtf8(node.name()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Every element named exactly `name` below `parent`, in document order. pugixml walks the
// tree without recursion, so a deep file cannot exhaust the stack.
void collectElements(pugi::xml_node parent, const char* name, QList<pugi::xml_node>& found) {
    // Collector holds a reference to found, so matches land in the caller's list as traverse
    // visits each node below parent; returning true keeps the walk going to the end.
    class Collector : public pugi::xml_tree_walker {
    public:
        Collector(const char* name, QList<pugi::xml_node>& found) : m_name(name), m_found(found) {}
        bool for_each(pugi::xml_node& node) override {
            if (isNamed(node, m_name)) {
                m_found.append(node);
            }
            return true;
        }

    private:
        const char* m_name;
        QList<pugi::xml_node>& m_found;
    };
    Collector collector(name, found);
    parent.traverse(collector);
}

// The first element named exactly `name` below `parent`, in document order.
pugi::xml_node firstElement(pugi::xml_node parent, const char* name) {
    // Returns a null node when nothing below parent has that name.
    return parent.find_node([name](pugi::xml_node node) { return isNamed(node, name); });
}

int charsetNumber(const QString& text) {
    bool ok = false;
    // Decimal only, with surrounding spaces ignored: "  12 " gives 12, while "" or "0x0C" fail to
    // parse and give 0.
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

ControlText readControl(pugi::xml_node entry) {
    // The control name is the first attribute; text and hint start empty, and a repeated child
    // overwrites the earlier value.
    ControlText control{attributeTextAt(entry, 1), {}, {}};
    for (pugi::xml_node child : entry.children()) {
        if (isNamed(child, "text")) {
            control.text = elementText(child);
        } else if (isNamed(child, "hint")) {
            control.hint = elementText(child);
        }
    }
    return control;
}

void readFormCaptions(pugi::xml_node section, LanguageTexts& out) {
    for (pugi::xml_node child : section.children()) {
        if (child.type() == pugi::node_element) {
            // Each element child gives its first attribute as the window name and its whole text
            // as the caption.
            out.formCaptions.append({attributeTextAt(child, 1), elementText(child)});
        }
    }
}

void readForm(pugi::xml_node section, LanguageTexts& out) {
    // The form's name is its first attribute, whatever it is called.
    FormTexts form{attributeTextAt(section, 1), {}};
    for (pugi::xml_node child : section.children()) {
        if (child.type() == pugi::node_element) {
            form.controls.append(readControl(child));
        }
    }
    out.forms.append(form);
}

void readUndoSteps(pugi::xml_node section, LanguageTexts& out) {
    // An empty or missing first attribute keeps any join from an earlier undosteps section; the
    // steps are appended either way.
    if (const QString join = attributeTextAt(section, 1); !join.isEmpty()) {
        out.undoStepJoin = join;
    }
    for (pugi::xml_node child : section.children()) {
        if (child.type() == pugi::node_element) {
            out.undoSteps.append({attributeTextAt(child, 1), elementText(child)});
        }
    }
}

void readSections(pugi::xml_node lang, LanguageTexts& out) {
    for (pugi::xml_node section : lang.children()) {
        // Only direct children of lang are sections, and an application section with an empty
        // first attribute leaves the title unchanged.
        if (isSection(section, "application")) {
            const QString title = attributeTextAt(section, 1);
            if (!title.isEmpty()) {
                out.applicationTitle = title;
            }
        } else if (isSection(section, "formcaptions")) {
            readFormCaptions(section, out);
        } else if (isSection(section, "form")) {
            readForm(section, out);
        } else if (isSection(section, "undosteps")) {
            readUndoSteps(section, out);
        }
    }
}

}  // namespace

QString LanguageListPath(const QString& exeDir) {
    // No separator is added, so exeDir needs its trailing one for the path to land inside it.
    return exeDir + QStringLiteral("lang/language.xml");
}

QString LanguageFilePath(const QString& exeDir, const QString& code) {
    // The code comes from an editable file and names a folder; it must not lead elsewhere.
    if (code.isEmpty() || code == QLatin1String(".") || code == QLatin1String("..") ||
        code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\'))) {
        // An empty result makes readableTexts skip this code without loading anything.
        return {};
    }
    return exeDir + QStringLiteral("lang/") + code + QStringLiteral("/lang.xml");
}

ResultOf<QList<LanguageEntry>> ReadLanguageList(const QString& path) {
    XmlFile file;
    // Any failed load gives this fixed message, and the load's own Result is dropped, unlike in
    // ReadLanguageTexts.
    if (!file.load(path)) {
        return Result::failure(QStringLiteral("Error in saving XML file"));
    }
    QList<pugi::xml_node> elements;
    collectElements(file.document(), "lang", elements);
    QList<LanguageEntry> languages;
    // Repeated codes are kept, each as an entry of its own.
    for (const pugi::xml_node element : elements) {
        languages.append({attributeTextAt(element, 1), charsetNumber(attributeTextAt(element, 2)),
                          elementText(element)});
    }
    return languages;
}

ResultOf<LanguageTexts> ReadLanguageTexts(const QString& path) {
    XmlFile file;
    if (Result loaded = file.load(path); !loaded) {
        return loaded;
    }
    // Only the first lang element counts; any others are ignored.
    const pugi::xml_node lang = firstElement(file.document(), "lang");
    if (!lang) {
        return Result::failure(QStringLiteral("No lang element in ") + path);
    }
    LanguageTexts texts;
    readSections(lang, texts);
    return texts;
}

namespace {

// The texts of a language file, when there is a path and the file reads; why it does not only
// matters for the language the user is shown.
std::optional<LanguageTexts> readableTexts(const QString& path) {
    // An empty path and a failed read both give nullopt, so ChooseLanguage cannot tell why a
    // language was skipped.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    ResultOf<LanguageTexts> texts = ReadLanguageTexts(path);
    if (!texts) {
        return std::nullopt;
    }
    return std::move(texts).value();
}

}  // namespace

LanguageChoice ChooseLanguage(const QString& exeDir, const QList<LanguageEntry>& languages,
                              const QString& current) {
    LanguageChoice choice;
    const QString currentPath = LanguageFilePath(exeDir, current);
    // current is tried even when the list lacks it; listIndex then stays -1.
    if (std::optional<LanguageTexts> texts = readableTexts(currentPath)) {
        choice.texts = std::move(*texts);
        choice.code = current;
        // The last listed entry of that code gives the character set, as the menu is built.
        for (qsizetype i = 0; i < languages.size(); ++i) {
            if (languages.at(i).code == current) {
                choice.listIndex = static_cast<int>(i);
            }
        }
        return choice;
    }
    // Walks the list in order and stops at the first readable file, so listIndex is the first
    // entry of that code.
    for (qsizetype i = 0; i < languages.size(); ++i) {
        const QString path = LanguageFilePath(exeDir, languages.at(i).code);
        if (std::optional<LanguageTexts> texts = readableTexts(path)) {
            choice.texts = std::move(*texts);
            choice.code = languages.at(i).code;
            choice.listIndex = static_cast<int>(i);
            return choice;
        }
    }
    // The default choice has an empty code, so found() is false.
    return LanguageChoice();
}
