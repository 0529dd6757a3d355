#pragma once

#include "engine/localization.h"
#include "engine/run_static.h"

#include <string>
#include <vector>

namespace Lumora::Game::Invokers {

// Hands the host's language to the localisation as the startup locale. The kept code and the two
// marks are per run (see Engine::RunValue).
class CityBuilderPrefLocaleSelector final : public Engine::StartupLocaleSelector {
public:
    struct CodeSlot {
        static constexpr const char* Name = "CityBuilderPrefLocaleSelector::code";
        std::string value;
    };
    struct CodePresentSlot {
        static constexpr const char* Name = "CityBuilderPrefLocaleSelector::codePresent";
        bool value = false;
    };
    struct AskedSlot {
        static constexpr const char* Name = "CityBuilderPrefLocaleSelector::startupLocaleAsked";
        bool value = false;
    };
    static inline Engine::RunValue<CodeSlot> code;
    static inline Engine::RunValue<CodePresentSlot> codePresent;
    static inline Engine::RunValue<AskedSlot> startupLocaleAsked;

    // The run's selector, added to the run's localisation on first use.
    static CityBuilderPrefLocaleSelector& ForRun();

    // Keeps the code; once the localisation has asked for the startup locale, the locale with that
    // code (when there is one) becomes the selected one at once.
    static void SetLocaleCode(const std::string& localeCode);

    // The available locale with the kept code; null when no code was given or none has it.
    const Engine::Locale*
    GetStartupLocale(const std::vector<const Engine::Locale*>& availableLocales) override;
};

} // namespace Lumora::Game::Invokers
