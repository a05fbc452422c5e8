#pragma once

#include <QList>
#include <QString>

#include "document/PlayerDocument.h"
#include "platform/Result.h"

// The two clean-ups that run before a project is saved or published.

// Removes every album (`station`) that has no child nodes at all, keeping the others in order,
// and reloads the document into the views (no album selected). An album that holds anything,
// even only a comment, stays. Does nothing when no file is at the document path. The value is
// the positions the removed albums had, in ascending order.
ResultOf<QList<int>> RemoveEmptyAlbums(PlayerDocument& document);

// Deletes the files directly in `workDir`'s `radio` and `images` folders (found without regard
// to case) that no song's `file` (music) or `artistpic` (pictures) names as "radio/" or
// "images/" plus the file name, compared without case. Values holding "http://" are remote and
// protect nothing; subfolders and their files are left alone, and so are links (a linked
// folder or file is not the project's). When the document cannot be
// loaded nothing is deleted. The document itself is not changed.
Result RemoveUnreferencedMedia(PlayerDocument& document, const QString& workDir);
