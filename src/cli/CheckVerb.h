#pragma once

#include <QStringList>

struct CliContext;

// brelplayer check PROJECT.ppl [--site ADDRESS] [--timeout SECONDS]: checks every song of the
// project and prints one line per problem, ALBUM<TAB>TITLE<TAB>LEVEL<TAB>FINDING, then
// "N songs checked, E errors, W warnings". Exit status 0 without errors, 1 with an error, 2
// when the project cannot be read.
int RunCheckVerb(const QStringList& arguments, const CliContext& context);
