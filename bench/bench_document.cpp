// Cost of the write-through player data document on a large playlist (10 albums x 100 songs):
// one edit (load, change, save) and one full LoadPlayerDocument, against peers in the same run:
// parsing alone, the atomic write alone, and the same bytes written with an fsync (QSaveFile).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include "document/PlayerDocument.h"
#include "document/PlayerDocumentView.h"
#include "platform/XmlFile.h"
#include "playlist/PlaylistModels.h"
#include "shell/DocumentHistory.h"

namespace {

constexpr int kAlbums = 10;
constexpr int kSongsPerAlbum = 100;

using NullView = SilentDocumentView;

QByteArray largeDocument() {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<musicplayer type=\"pod\" id=\"PodRed\" width=\"400\" height=\"300\">\n"
        "  <config id=\"play_start\" value=\"no\" enable=\"yes\"/>\n"
        "  <config id=\"play_mode\" value=\"all\" enable=\"yes\"/>\n"
        "  <config id=\"volume\" value=\"30\" enable=\"yes\"/>\n"
        "  <config id=\"album_countsongs\" value=\"yes\" enable=\"yes\"/>\n"
        "  <config id=\"album_sublist\" value=\"yes\" enable=\"yes\"/>\n"
        "  <config id=\"show_songtime\" value=\"yes\" enable=\"yes\"/>\n"
        "  <config id=\"show_song_url\" value=\"yes\" enable=\"yes\"/>\n";
    for (const char* id :
         {"c_choose", "c_song_album", "c_song_name", "c_song_author", "c_load", "c_progess",
          "c_button_prev", "c_button_play", "c_button_pause", "c_button_stop", "c_button_next",
          "c_button_loop", "c_button_volume", "c_song_url"}) {
        xml += QByteArray("  <caption id=\"") + id + "\" enable=\"yes\"><![CDATA[Label of " + id +
               "]]></caption>\n";
    }
    for (int b = 1; b <= 3; ++b) {
        xml += "  <button id=\"" + QByteArray::number(b) + "\" text=\"Link " +
               QByteArray::number(b) + "\" link=\"http://www.example.com/page" +
               QByteArray::number(b) + ".html\" display=\"yes\" enable=\"yes\"/>\n";
    }
    for (int a = 0; a < kAlbums; ++a) {
        xml += "  <station name=\"Album number " + QByteArray::number(a + 1) + "\">\n";
        for (int s = 0; s < kSongsPerAlbum; ++s) {
            const QByteArray n = QByteArray::number(a * kSongsPerAlbum + s + 1);
            xml += "    <song>\n      <title>A fairly long song title " + n +
                   "</title>\n      <composer>The Example Band feat. Guest " + n +
                   "</composer>\n      <file>radio/" + n +
                   " - The Example Band - A fairly long song title.mp3</file>\n"
                   "      <artistpic>images/cover" +
                   n +
                   ".jpg</artistpic>\n      <song_url>https://www.paypal.com/cgi-bin/"
                   "webscr?cmd=_xclick&amp;business=shop%40example.com&amp;item_name=Song+" +
                   n + "&amp;amount=0.99&amp;currency_code=USD</song_url>\n    </song>\n";
        }
        xml += "  </station>\n";
    }
    xml += "</musicplayer>\n";
    return xml;
}

// A folder on the same disk as the build, holding a fresh copy of the large document.
struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/bench-document-XXXXXX")};
    QString path = dir.path() + QStringLiteral("/mp3player.xml");
    QByteArray bytes = largeDocument();
    Fixture() {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::abort();
        }
    }
};

// One title edit per iteration, a different song each time.
void editTitles(benchmark::State& state, PlayerDocument& document) {
    int i = 0;
    for (auto _ : state) {
        const int song = i % kSongsPerAlbum;
        const int album = (i / kSongsPerAlbum) % kAlbums;
        const ResultOf<bool> result = document.WriteDocumentValue(
            QStringLiteral("Edited title %1").arg(i), QStringLiteral("song"), {}, song, album,
            QStringLiteral("title"), false);
        if (!result.ok() || !result.value()) {
            state.SkipWithError("edit failed");
            break;
        }
        ++i;
    }
}

void BM_EditSongTitle(benchmark::State& state) {
    Fixture fixture;
    NullView view;
    PlayerDocument document(view);
    document.setDocumentPath(fixture.path);
    editTitles(state, document);
    state.counters["file_kB"] = double(QFile(fixture.path).size()) / 1024.0;
}

// The same edit with the undo history listening, as in the window: each edit becomes a step.
void BM_EditSongTitleWithHistory(benchmark::State& state) {
    Fixture fixture;
    NullView view;
    PlayerDocument document(view);
    DocumentHistory history(document);
    document.setDocumentPath(fixture.path);
    if (!document.LoadPlayerDocument(fixture.path)) {
        state.SkipWithError("load failed");
        return;
    }
    editTitles(state, document);
}

void BM_LoadPlayerDocument(benchmark::State& state) {
    Fixture fixture;
    NullView view;
    PlayerDocument document(view);
    // The album list follows each load, as in the window.
    const AlbumListModel albums(document);
    for (auto _ : state) {
        if (!document.LoadPlayerDocument(fixture.path)) {
            state.SkipWithError("load failed");
            break;
        }
    }
}

// Peer: parsing the file alone, the floor of every operation.
void BM_ParseOnly(benchmark::State& state) {
    Fixture fixture;
    XmlFile file;
    for (auto _ : state) {
        if (!file.load(fixture.path)) {
            state.SkipWithError("parse failed");
            break;
        }
    }
}

// Peer: the save path alone, temporary file and rename, no fsync.
void BM_AtomicWriteOnly(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        if (!writeFileAtomically(fixture.path, fixture.bytes)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

// Peer: the same bytes through QSaveFile, which syncs to disk before it renames.
void BM_SaveFileWithFsync(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        QSaveFile file(fixture.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(fixture.bytes) != fixture.bytes.size() ||
            !file.commit()) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_EditSongTitle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditSongTitleWithHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPlayerDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWriteOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFileWithFsync)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
