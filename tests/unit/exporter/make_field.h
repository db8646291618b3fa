// A field record for export tests: a name, a type and a stored value.
#pragma once

#include <memory>
#include <string>

#include "field/field.h"

namespace dravont::testing {

inline field::FieldRef MakeField(std::string name, field::Type type, std::string value) {
  auto f = std::make_shared<field::Field>();
  f->VarName = std::move(name);
  f->Type = type;
  f->Value = std::move(value);
  return f;
}

}  // namespace dravont::testing
