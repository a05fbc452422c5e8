#pragma once

#include <QString>

#include <memory>

#include <zip.h>

struct ArchiveDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscarder>;

// Opens a ZIP archive for reading with consistency checks. libzip reads an archive in small
// pieces, seeking before each; the file is read here through a large buffer instead, which
// spares most of those system calls. Null with `error` set when the archive cannot be read
// (an empty file included).
ArchivePtr openArchiveForReading(const QString& path, QString& error);
