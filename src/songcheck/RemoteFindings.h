#pragma once

#include <QList>
#include <QString>

#include "songcheck/RemoteProbe.h"
#include "songcheck/SongFindings.h"

// The findings for a web address that is a share link of a file-hosting service, with its
// direct download address as the fix; empty for any other address.
QList<SongFinding> ShareLinkFindings(const CheckedMedia& media);

// A warning when the address is http: while the site (`siteAddress`, empty when unknown) is
// https:, which browsers block; the https: address is offered as the fix.
QList<SongFinding> MixedContentFindings(const CheckedMedia& media, const QString& siteAddress);

// What a server's answer means for the visitors of the page: errors for a song that will not
// play, warnings for one that may fail, else one fine finding that tells what was found.
QList<SongFinding> RemoteMediaFindings(const CheckedMedia& media, const ProbeOutcome& outcome,
                                       const QString& siteAddress);
