#pragma once

#include <QString>
#include <QtGlobal>

#include <type_traits>
#include <utility>

// Outcome of an operation that can fail, with the value it makes when it succeeds (ResultOf<T>)
// or without one (Result). On failure it carries the message text the user sees. A result nobody
// looks at is a failure nobody reports, so the compiler flags it.
template <typename T = void>
class [[nodiscard]] ResultOf;

template <>
class [[nodiscard]] ResultOf<void> {
public:
    static ResultOf success() { return ResultOf(); }
    static ResultOf failure(const QString& message) { return ResultOf(message); }

    bool ok() const { return m_message.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return m_message; }

private:
    ResultOf() = default;
    explicit ResultOf(const QString& message)
        : m_message(message.isEmpty() ? QStringLiteral("Unknown error") : message) {}

    QString m_message;
};

using Result = ResultOf<void>;

// A value, or the failure that kept the operation from making one. Reading the value of a
// failure is a programming error (asserted); where assertions are off it reads as an empty T,
// never as garbage. valueOr() names what a caller uses instead when it reads past a failure.
template <typename T>
class [[nodiscard]] ResultOf {
    static_assert(!std::is_reference_v<T> && !std::is_same_v<std::remove_cv_t<T>, Result>,
                  "a result holds a value, not a reference or another result");
    static_assert(std::is_default_constructible_v<T>, "a failure holds an empty value");

public:
    // Success.
    ResultOf(T value) : m_value(std::move(value)) {}
    // Failure, passed on from the step that failed. A success has no value to give, so it is
    // asserted against; where assertions are off it stays a failure rather than posing as a
    // default value.
    ResultOf(const Result& failure)
        : m_status(failure.ok() ? Result::failure(QString()) : failure) {
        Q_ASSERT_X(!failure.ok(), "ResultOf", "a value result made from a success");
    }

    bool ok() const { return m_status.ok(); }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return m_status.message(); }
    // The outcome without the value, to pass a failure on.
    const Result& status() const { return m_status; }

    const T& value() const& {
        Q_ASSERT(ok());
        return m_value;
    }
    T& value() & {
        Q_ASSERT(ok());
        return m_value;
    }
    // Moves the value out of a result nobody needs afterwards.
    T value() && {
        Q_ASSERT(ok());
        return std::move(m_value);
    }
    T valueOr(T fallback) const& { return ok() ? m_value : std::move(fallback); }

private:
    Result m_status = Result::success();
    T m_value{};
};
