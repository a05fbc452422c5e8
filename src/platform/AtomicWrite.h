#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "platform/Result.h"

// Replaces the file at `path` with `bytes` so that at any moment the path holds either the old
// or the new content, never a truncated file: the bytes go to a temporary file in the same folder
// which is then renamed over the target. A symbolic link is followed, and the target keeps its
// permissions. No fsync: a crash of this process cannot lose data that reached the page cache,
// and syncing would cost milliseconds on every single edit.
Result writeFileAtomically(const QString& path, const QByteArray& bytes);

// Where serialised bytes go on save; tests put a failing writer here.
using FileWriter = std::function<Result(const QString& path, const QByteArray& bytes)>;
