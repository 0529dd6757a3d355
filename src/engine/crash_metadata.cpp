/*
 * Keeps one run's metadata pairs in a vector searched from the front, and passes each change on to
 * the crash reporter if one is installed.
 */
#include "engine/crash_metadata.h"

#include "engine/crash_reporter.h"
#include "engine/runtime.h"

#include <algorithm>

namespace Lumora::Engine {

CrashMetadata& CrashMetadata::Current() {
    return Runtime::Get("CrashMetadata").Local<CrashMetadata>();
}

CrashMetadata::~CrashMetadata() {
    // Asked for anew here, as the reporter may have gone before this store; then there is nothing
    // to take back.
    if (CrashReporter* reporter = CrashReporter::Installed()) {
        for (const auto& [key, value] : entries_) {
            reporter->RemoveMetadata(key, value);
        }
    }
}

void CrashMetadata::Set(std::string_view key, std::string_view value) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; });
    if (it != entries_.end()) {
        it->second = value;
    } else {
        entries_.emplace_back(std::string(key), std::string(value));
    }
    if (CrashReporter* reporter = CrashReporter::Installed()) {
        reporter->SetMetadata(std::string(key), std::string(value));
    }
}

std::optional<std::string> CrashMetadata::Get(std::string_view key) const {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; });
    // An empty optional means the key was never set, which differs from a key set to an empty
    // value.
    if (it == entries_.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace Lumora::Engine
