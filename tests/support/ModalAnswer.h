#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `answer` on the modal dialog of type `Dialog` once it is on screen (the command under
// test waits in its modal loop), then sets `answered`.
template <typename Dialog>
void answerModal(bool& answered, std::function<void(Dialog*)> answer) {
    QTimer::singleShot(20, [&answered, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            answerModal<Dialog>(answered, answer);
            return;
        }
        answered = true;
        answer(dialog);
    });
}
