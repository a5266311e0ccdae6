#pragma once
// The platform's one way for a fallible call to answer: a value, or why there is none. The
// caller decides whether and how to log; a call that can fail in ways its callers tell apart
// carries a kind in its error type (StoreError).
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace bs {

/// Why a call failed, in words for the log.
struct Error {
    std::string message;
};

/// A value of type T, or an error of type E. Reading the value of a failed result throws
/// std::logic_error with the error's message, so a missed check fails loudly.
template <class T, class E = Error>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    /// True when there is a value.
    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        Check();
        return std::get<0>(state_);
    }
    const T& value() const& {
        Check();
        return std::get<0>(state_);
    }
    T&& value() && {
        Check();
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    /// The error; only when !ok().
    const E& error() const { return std::get<1>(state_); }
    /// The value, or nothing when the call failed (the error dropped on purpose).
    std::optional<T> optional() && {
        if (!ok()) return std::nullopt;
        return std::get<0>(std::move(state_));
    }

private:
    void Check() const {
        if (!ok()) throw std::logic_error("a failed result was read: " + error().message);
    }
    std::variant<T, E> state_;
};

/// Success without a value, or an error.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    /// The error; only when !ok().
    const E& error() const { return *error_; }

private:
    std::optional<E> error_;
};

}  // namespace bs
