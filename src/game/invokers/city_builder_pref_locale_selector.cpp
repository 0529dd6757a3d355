/*
 * Passes a language code to the localisation by one of two routes, depending on whether the
 * startup locale has been asked for. Before that, SetLocaleCode only keeps the code and
 * GetStartupLocale looks it up later; afterwards SetLocaleCode selects the match itself, and an
 * unknown code changes nothing.
 */
#include "game/invokers/city_builder_pref_locale_selector.h"

#include "engine/runtime.h"

namespace Lumora::Game::Invokers {

namespace {

struct SelectorOfRun {
    CityBuilderPrefLocaleSelector selector;
    bool added = false;
};

// Compares whole codes exactly, so "pt" does not find "pt-BR". Null entries are skipped.
const Engine::Locale* WithCode(const std::vector<const Engine::Locale*>& locales,
                               const std::string& localeCode) {
    for (const Engine::Locale* locale : locales) {
        if (locale != nullptr && locale->code == localeCode) {
            return locale;
        }
    }
    return nullptr;
}

} // namespace

CityBuilderPrefLocaleSelector& CityBuilderPrefLocaleSelector::ForRun() {
    SelectorOfRun& ofRun = Engine::Runtime::Get("CityBuilderPrefLocaleSelector").Local<SelectorOfRun>();
    if (!ofRun.added) {
        // The mark keeps later calls in the same run from adding the selector again.
        ofRun.added = true;
        Engine::Localization::Current().AddStartupSelector(&ofRun.selector);
    }
    return ofRun.selector;
}

void CityBuilderPrefLocaleSelector::SetLocaleCode(const std::string& localeCode) {
    code = localeCode;
    codePresent = true;
    if (startupLocaleAsked) {
        Engine::Localization& localization = Engine::Localization::Current();
        if (const Engine::Locale* locale = WithCode(localization.AvailableLocales(), localeCode)) {
            localization.SetSelectedLocale(locale);
        }
    }
}

const Engine::Locale*
CityBuilderPrefLocaleSelector::GetStartupLocale(const std::vector<const Engine::Locale*>& availableLocales) {
    startupLocaleAsked = true;
    if (!codePresent) {
        return nullptr;
    }
    return WithCode(availableLocales, code);
}

} // namespace Lumora::Game::Invokers
