#include <atomic>

#include "style/style.h"

namespace dravont::style {

namespace {

// Set once by the driver before the first frame; read by every Render.
std::atomic<Profile> currentProfile{Profile::Ansi256};

}  // namespace

void SetProfile(Profile profile) {
  currentProfile.store(profile, std::memory_order_relaxed);
}

Profile CurrentProfile() {
  return currentProfile.load(std::memory_order_relaxed);
}

}  // namespace dravont::style
