#include "document/PlayerDocument.h"

#include <QFile>
#include <QScopedValueRollback>

#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "document/DocumentNodes.h"
#include "document/PlayerDocumentView.h"
#include "document/PlayerEntries.h"
#include "document/SkinLayout.h"
#include "platform/XmlFile.h"

using namespace DocumentNodes;

namespace DocumentMessages {
QString openFailed() {
    return QStringLiteral("Unable to open XML file");
}
QString readFailed() {
    return QStringLiteral("Unable to read XML file");
}
QString saveFailed() {
    return QStringLiteral("Error in saving XML file");
}
QString notAnInteger(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}
}  // namespace DocumentMessages

namespace {

constexpr int kButtonCount = 3;

QString latin1(const char* text) {
    return QString::fromLatin1(text);
}

pugi::xml_node appendEntry(pugi::xml_node root, const char* element, const char* id) {
    pugi::xml_node node = root.append_child(element);
    node.append_attribute("id").set_value(id);
    return node;
}

}  // namespace

PlayerDocument::PlayerDocument(PlayerDocumentView& view, FileWriter writer, QObject* parent)
    : QObject(parent),
      m_view(view),
      m_writer(writer),
      m_tree(std::make_unique<XmlFile>(std::move(writer))) {}

PlayerDocument::~PlayerDocument() = default;

std::optional<PlayerDocument::FileState> PlayerDocument::fileState(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    // The inode tells a replaced file apart even within one tick of the file system's clock.
    return FileState{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
#else
    Q_UNUSED(path);
    return std::nullopt;  // without a reliable identity the file is read every time
#endif
}

Result PlayerDocument::load(LoadMessage message) {
    const std::optional<FileState> state = fileState(m_path);
    if (state && m_loadedState == state) {
        return Result::success();
    }
    m_loadedState.reset();
    QFile file(m_path);
    QByteArray bytes;
    // The bytes as read are the content an edit history returns to; a file that changes while
    // it is read fails the state check below on the next operation and is read again.
    Result loaded =
        file.open(QIODevice::ReadOnly) ? Result::success() : Result::failure(file.errorString());
    if (loaded) {
        bytes = file.readAll();
        loaded = m_tree->loadBytes(bytes);
    }
    // Another XML file in the working folder is not a player document: writing entries into it
    // would only pile them up on every load.
    if (!loaded || std::strcmp(m_tree->document().document_element().name(), "musicplayer") != 0) {
        m_tree->document().reset();
        return Result::failure(message == LoadMessage::Read ? DocumentMessages::readFailed()
                                                            : DocumentMessages::openFailed());
    }
    m_loadedState = state;
    m_content = bytes;
    return Result::success();
}

Result PlayerDocument::save() {
    const QByteArray bytes = m_tree->serialize();
    const QString what = std::exchange(m_changeName, QString());
    if (!m_writer(m_path, bytes)) {
        // The tree now holds a change the file does not: the next operation reads the file.
        m_loadedState.reset();
        return Result::failure(DocumentMessages::saveFailed());
    }
    m_loadedState = fileState(m_path);
    const QByteArray before = std::exchange(m_content, bytes);
    // Without the earlier bytes (no load since the path was set) there is nothing to go back to.
    if (!m_quiet && !before.isEmpty() && before != bytes) {
        Q_EMIT contentChanged(before, bytes, what);
    }
    return Result::success();
}

Result PlayerDocument::restoreContent(const QByteArray& bytes) {
    if (Result written = m_writer(m_path, bytes); !written) {
        m_loadedState.reset();
        return Result::failure(DocumentMessages::saveFailed());
    }
    m_loadedState.reset();
    if (Result parsed = m_tree->loadBytes(bytes); !parsed) {
        return Result::failure(DocumentMessages::readFailed());
    }
    m_loadedState = fileState(m_path);
    m_content = bytes;
    return showLoaded();
}

pugi::xml_node PlayerDocument::root() {
    return m_tree->document().child("musicplayer");
}

Result PlayerDocument::LoadPlayerDocument(const QString& path) {
    // An explicit load reads the file whatever the tree holds.
    setDocumentPath(path);
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    return showLoaded();
}

Result PlayerDocument::showLoaded() {
    // Bringing an old file up to date while it is shown is part of opening it, not an edit.
    const QScopedValueRollback quiet(m_quiet, true);
    m_view.clearDocumentViews();
    const QString type = text(root().attribute("type").value());
    m_view.setSkinId(text(root().attribute("id").value()));

    for (Result (PlayerDocument::*step)() :
         {&PlayerDocument::removeSongCommentsInLoaded,
          &PlayerDocument::ensurePurchaseEntriesInLoaded,
          &PlayerDocument::readPlayerSettingsInLoaded, &PlayerDocument::showButtonsInLoaded}) {
        if (Result done = (this->*step)(); !done) {
            return done;
        }
    }
    m_view.requestPreviewRefresh();
    // The view asks what the skin supports while it applies the type: the tree just loaded
    // answers, instead of a parse per question.
    m_answerFromLoaded = true;
    m_view.applySkinType(type);
    m_answerFromLoaded = false;
    Q_EMIT documentReset();
    return Result::success();
}

Result PlayerDocument::removeSongCommentsInLoaded() {
    bool removed = false;
    for (pugi::xml_node station : root().children("station")) {
        for (pugi::xml_node song : station.children()) {
            while (pugi::xml_node comment = song.child("comment")) {
                song.remove_child(comment);
                removed = true;
            }
        }
    }
    // An unchanged file is not rewritten.
    return removed ? save() : Result::success();
}

Result PlayerDocument::ensurePurchaseEntriesInLoaded() {
    if (!entry(root(), "config", QStringLiteral("show_song_url"))) {
        pugi::xml_node option = appendEntry(root(), "config", "show_song_url");
        option.append_attribute("value").set_value("no");
        option.append_attribute("enable").set_value("no");
        if (Result saved = save(); !saved) {
            return saved;
        }
    }
    if (!entry(root(), "caption", QStringLiteral("c_song_url"))) {
        pugi::xml_node label = appendEntry(root(), "caption", "c_song_url");
        label.append_attribute("enable").set_value("no");
        label.append_child(pugi::node_cdata);
        return save();
    }
    return Result::success();
}

ResultOf<QString> PlayerDocument::configValueInLoaded(const QString& id,
                                                      const QString& defaultValue) {
    pugi::xml_node option = entry(root(), "config", id);
    if (!option) {
        option = root().append_child("config");
        setAttribute(option, "id", xmlSafe(id));
        setAttribute(option, "value", xmlSafe(defaultValue));
        if (Result saved = save(); !saved) {
            return saved;
        }
    }
    return text(option.attribute("value").value());
}

QString PlayerDocument::captionTextInLoaded(const QString& id, const QString& defaultText) {
    const pugi::xml_node label = entry(root(), "caption", id);
    return label ? firstChildText(label) : defaultText;
}

Result PlayerDocument::readPlayerSettingsInLoaded() {
    for (const PlayerEntry& option : kPlayerOptions) {
        const QString id = latin1(option.id);
        const ResultOf<QString> value = configValueInLoaded(id, latin1(option.defaultText));
        if (!value.ok()) {
            return value.status();
        }
        // The volume is a number for the options dialog's track bar; anything else stops here.
        if (id == QLatin1String("volume")) {
            if (const ResultOf<int> volume = LayoutInteger(value.value()); !volume) {
                return volume.status();
            }
        }
        m_view.showOption(id, value.value());
    }
    for (const PlayerEntry& label : kPlayerCaptions) {
        const QString id = latin1(label.id);
        m_view.showCaption(id, captionTextInLoaded(id, latin1(label.defaultText)));
    }
    return Result::success();
}

Result PlayerDocument::showButtonsInLoaded() {
    int number = 0;
    for (pugi::xml_node button : root().children("button")) {
        if (++number > kButtonCount) {
            break;
        }
        // The id only has to be a number; the button's place in the file decides which it is.
        const QString id = attributeTextAt(button, 1);
        bool isNumber = false;
        id.toInt(&isNumber, 10);
        if (!isNumber) {
            return Result::failure(DocumentMessages::notAnInteger(id));
        }
        m_view.showButton(number, attributeTextAt(button, 2), attributeTextAt(button, 3),
                          attributeTextAt(button, 4) == QLatin1String("yes"));
    }
    return Result::success();
}

QStringList PlayerDocument::albumNamesInLoaded() {
    QStringList names;
    for (pugi::xml_node station : root().children("station")) {
        names.append(attributeTextAt(station, 1));
    }
    return names;
}

Result PlayerDocument::ReadPlayerSettings() {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    return readPlayerSettingsInLoaded();
}

ResultOf<QString> PlayerDocument::ReadConfigValue(const QString& id, const QString& defaultValue) {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    return configValueInLoaded(id, defaultValue);
}

ResultOf<QString> PlayerDocument::ReadCaptionText(const QString& id, const QString& defaultText) {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    return captionTextInLoaded(id, defaultText);
}

ResultOf<bool> PlayerDocument::IsEntryEnabled(const QString& kind, const QString& id) {
    if (!m_answerFromLoaded) {
        if (Result loaded = load(LoadMessage::Open); !loaded) {
            return loaded;
        }
    }
    static const QStringList kinds{QStringLiteral("config"), QStringLiteral("caption"),
                                   QStringLiteral("button")};
    if (!kinds.contains(kind)) {
        return false;
    }
    const pugi::xml_node found = entry(root(), utf8(kind).constData(), id);
    const pugi::xml_attribute enable = found.attribute("enable");
    return enable && text(enable.value()).toLower() == QLatin1String("yes");
}

Result PlayerDocument::RemoveSongComments() {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    return removeSongCommentsInLoaded();
}

Result PlayerDocument::EnsurePurchaseEntries() {
    if (Result loaded = load(LoadMessage::Open); !loaded) {
        return loaded;
    }
    return ensurePurchaseEntriesInLoaded();
}

ResultOf<QStringList> PlayerDocument::albumNames(LoadMessage message) {
    if (Result loaded = load(message); !loaded) {
        return loaded;
    }
    return albumNamesInLoaded();
}

ResultOf<QStringList> PlayerDocument::songTitles(int album, LoadMessage message) {
    if (Result loaded = load(message); !loaded) {
        return loaded;
    }
    // One line per element of the album, as the song commands count them, so line n is always
    // the song they act on, even in a document with a stray element or a song without a title.
    QStringList titles;
    for (pugi::xml_node song : elementAt(root(), album, "station").children()) {
        if (song.type() == pugi::node_element) {
            titles.append(elementText(song.child("title")));
        }
    }
    return titles;
}

ResultOf<std::optional<SongFields>> PlayerDocument::songFields(int album, int song,
                                                               LoadMessage message) {
    if (Result loaded = load(message); !loaded) {
        return loaded;
    }
    const pugi::xml_node node = elementAt(elementAt(root(), album, "station"), song);
    if (!node.child("title")) {
        return std::optional<SongFields>();
    }
    return std::make_optional(
        SongFields{elementText(node.child("title")), elementText(node.child("composer")),
                   elementText(node.child("file")), elementText(node.child("artistpic")),
                   elementText(node.child("song_url"))});
}

#include "moc_PlayerDocument.cpp"
