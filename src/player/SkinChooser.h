#pragma once

#include <QString>

// The skin a user picked for a new project: its descriptor (`mp3player.xml`) and movie
// (`mp3player.swf`) in the skins folder. Both are empty when the user cancelled.
struct SkinChoice {
    QString descriptorPath;
    QString moviePath;
};

// Lets the user pick a skin. The skin gallery is the one in the program; tests script their own.
class SkinChooser {
public:
    virtual ~SkinChooser() = default;
    // Opens the choice on the skins of `exeDir`, starting at `currentSkinId` (empty when none).
    virtual SkinChoice chooseSkin(const QString& exeDir, const QString& currentSkinId) = 0;
};
