#pragma once
// A value or the reason it could not be produced.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace Nabtopia::Nrbf {

struct DecodeError {
    std::string message;  // what went wrong, starting with where: "offset 123: ..."
    size_t offset = 0;    // byte offset in the stream
};

template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(DecodeError error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() {
        if (!ok()) {
            throw std::runtime_error(error().message);
        }
        return std::get<T>(state_);
    }
    const T& value() const {
        if (!ok()) {
            throw std::runtime_error(error().message);
        }
        return std::get<T>(state_);
    }
    const DecodeError& error() const { return std::get<DecodeError>(state_); }

private:
    std::variant<T, DecodeError> state_;
};

}  // namespace Nabtopia::Nrbf
