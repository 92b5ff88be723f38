// SimServices: the services a simulated or replayed match plays on.
#pragma once

#include <filesystem>

#include "platform/services/Services.h"

// `profileFile` empty: a throwaway in-memory profile on a clock standing at a fixed date; else
// that profile database, on the system clock. Records are parsed once per process and shared.
eng::Services MakeSimServices(const std::filesystem::path& assetRoot,
                              const std::filesystem::path& profileFile = {});
