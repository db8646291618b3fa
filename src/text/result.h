// Result<T>: the value of an operation that can fail in an expected way, or the
// message that says why it failed. Expected failures travel as values; nothing
// in the program throws for them. Member names follow std::expected so the
// type can be swapped for it once the compiler offers it.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace dravont::text {

// The failure half of a Result: a message ready to show to a person.
struct Error {
  std::string Message;
};

template <class T>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}

  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool has_value() const { return state_.index() == 0; }

  explicit operator bool() const { return has_value(); }

  T& value() & { return std::get<0>(state_); }

  const T& value() const& { return std::get<0>(state_); }

  T&& value() && { return std::get<0>(std::move(state_)); }

  T& operator*() & { return value(); }

  const T& operator*() const& { return value(); }

  T* operator->() { return &value(); }

  const T* operator->() const { return &value(); }

  const std::string& error() const { return std::get<1>(state_).Message; }

 private:
  std::variant<T, Error> state_;
};

// For operations that succeed with nothing to return.
struct Ok {};

}  // namespace dravont::text
