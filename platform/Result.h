#pragma once
// The one shape of a result that can fail: a value, or an error that says why. The error
// type is the caller's choice; platform::Error (a code and a reason) is the usual one,
// and a layer with more to say (the download, the launch) brings its own.
//
//     platform::Result<std::string> ReadName();
//     if (const auto name = ReadName()) Use(*name); else Log(name.Error().reason);

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// Why a platform call failed.
struct Error {
    int code = 0;        // the system's error number where one applies, else 0
    std::string reason;  // in words, for a log or the detail of a message
};

// Carries an error into a Result: return platform::Fail(...).
template <typename E>
struct Failed {
    E error;
};

template <typename E>
Failed<std::decay_t<E>> Fail(E&& error) {
    return {std::forward<E>(error)};
}

inline Failed<Error> Fail(int code, std::string reason) {
    return {Error{code, std::move(reason)}};
}

template <typename T, typename E = Error>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    template <typename F>
    requires std::is_constructible_v<E, F&&> Result(Failed<F> failed)
        : m_state(std::in_place_index<1>, std::move(failed.error)) {}

    bool Ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    T& Value() & { return std::get<0>(m_state); }
    const T& Value() const& { return std::get<0>(m_state); }
    T&& Value() && { return std::get<0>(std::move(m_state)); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    template <typename U>
    T ValueOr(U&& fallback) const& {
        return Ok() ? Value() : static_cast<T>(std::forward<U>(fallback));
    }

    // Only when !Ok().
    const E& Error() const { return std::get<1>(m_state); }
    E& Error() { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

// Success without a value.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <typename F>
    requires std::is_constructible_v<E, F&&> Result(Failed<F> failed)
        : m_error(std::move(failed.error)) {}

    bool Ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return Ok(); }

    // Only when !Ok().
    const E& Error() const { return *m_error; }
    E& Error() { return *m_error; }

private:
    std::optional<E> m_error;
};

}  // namespace platform
