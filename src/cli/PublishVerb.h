#pragma once

#include <QStringList>

struct CliContext;

// brelplayer publish PROJECT.ppl DIR [--overwrite]: unpacks the project into a folder of its
// own and publishes it into DIR as the Publish command does.
int RunPublishVerb(const QStringList& arguments, const CliContext& context);
