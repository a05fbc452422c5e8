#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "songcheck/SongCheck.h"

namespace Ui {
class TfrmSongCheck;
}

// The results of a song check: one line per problem (album, song, level, what was found, and a
// button where the program can fix it), the progress while the check runs, and Cancel, which
// stops every transfer at once. Before a publish it offers "Publish Anyway" and "Cancel".
class TfrmSongCheck : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Check, BeforePublish };
    // Writes a fix into the document; true when it was written.
    using FixWriter = std::function<bool(const SongFinding& finding)>;

    explicit TfrmSongCheck(QWidget* parent = nullptr);
    ~TfrmSongCheck() override;

    void setFixWriter(FixWriter writer) { m_fixWriter = std::move(writer); }
    // Starts checking `media`; lines appear as the answers come in.
    void start(Mode mode, const QList<CheckedMedia>& media, const SongCheck::Options& options);

    SongCheck& check() { return *m_check; }
    // True once an error or a warning has been found.
    bool hasProblems() const { return m_problems > 0; }

public Q_SLOTS:
    // Stops the check; before a publish it also declines the publish.
    void reject() override;

private:
    void addFindings(const QList<SongFinding>& findings);
    void addRow(const SongFinding& finding);
    void applyFix(int row);
    void updateApplyFix();
    // The one selected line, or -1.
    int selectedRow() const;
    void checkFinished(bool cancelled);
    void updateProgress();

    std::unique_ptr<Ui::TfrmSongCheck> ui;
    SongCheck* m_check = nullptr;
    FixWriter m_fixWriter;
    // The findings shown, line by line, and whether each one's fix was written.
    struct Row {
        SongFinding finding;
        bool fixed = false;
    };
    QList<Row> m_rows;
    Mode m_mode = Mode::Check;
    int m_problems = 0;
};
