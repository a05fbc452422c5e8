#pragma once

#include <QString>

// Outcome of an operation that can fail: on failure it carries the message text the user sees.
// A result nobody looks at is a failure nobody reports, so the compiler flags it.
class [[nodiscard]] Result {
public:
    static Result success() { return Result(); }
    static Result failure(const QString& message) { return Result(message); }

    bool ok() const { return m_message.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return m_message; }

private:
    Result() = default;
    explicit Result(const QString& message)
        : m_message(message.isEmpty() ? QStringLiteral("Unknown error") : message) {}

    QString m_message;
};
