#include <atomic>
#include <cstdint>

#include "style/style.h"

namespace dravont::style {

namespace {

// Set once by the driver before the first frame; read by every Render. The
// profile and the attributes share one word, so they are always read as a pair.
std::atomic<std::uint32_t> current{static_cast<std::uint32_t>(Profile::Ansi256) << 8U | AllAttrs};

std::uint32_t pack(Profile profile, Attrs attrs) {
  return static_cast<std::uint32_t>(profile) << 8U | attrs;
}

}  // namespace

void SetProfile(Profile profile) {
  SetProfile(profile, profile == Profile::NoColor ? Attrs{0} : AllAttrs);
}

void SetProfile(Profile profile, Attrs attrs) {
  current.store(pack(profile, attrs), std::memory_order_relaxed);
}

Profile CurrentProfile() {
  return static_cast<Profile>(current.load(std::memory_order_relaxed) >> 8U);
}

Attrs CurrentAttrs() {
  return static_cast<Attrs>(current.load(std::memory_order_relaxed) & 0xFFU);
}

bool Shows(Attrs attrs) {
  return (CurrentAttrs() & attrs) == attrs;
}

}  // namespace dravont::style
