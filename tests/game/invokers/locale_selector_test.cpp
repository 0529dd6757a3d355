// The host's language becomes the run's locale, whether it arrives before the localisation asks for the
// startup locale or after.

#include "engine/localization.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/invokers/city_builder_pref_locale_selector.h"

#include <gtest/gtest.h>

namespace Lumora::Game::Invokers {
namespace {

class LocaleSelectorTest : public testing::Test {
protected:
    // The runtime member already exists when this runs, so the selector is fetched for that run.
    void SetUp() override {
        RegisterBuiltInResources();
        (void)CityBuilderPrefLocaleSelector::ForRun();
    }
    Engine::Runtime runtime;
};

// Reading SelectedLocale is what asks the question: the flag is false just before the read and
// true just after it, and the waiting code answers.
TEST_F(LocaleSelectorTest, ACodeGivenBeforeTheQuestionIsTheStartupLocale) {
    CityBuilderPrefLocaleSelector::SetLocaleCode("de");
    EXPECT_FALSE(CityBuilderPrefLocaleSelector::startupLocaleAsked);
    EXPECT_EQ(Engine::Localization::Current().SelectedLocale()->code, "de");
    EXPECT_TRUE(CityBuilderPrefLocaleSelector::startupLocaleAsked);
}

// The first read settles on "en" because no code was given; the later code must then change a
// locale that is already selected.
TEST_F(LocaleSelectorTest, ACodeGivenAfterTheQuestionIsSelectedAtOnce) {
    Engine::Localization& localization = Engine::Localization::Current();
    EXPECT_EQ(localization.SelectedLocale()->code, "en") << "no code yet";
    CityBuilderPrefLocaleSelector::SetLocaleCode("de");
    EXPECT_EQ(localization.SelectedLocale()->code, "de");
}

// The code is given twice to cover both paths: first before the startup question, then after the
// read has asked it. It still counts as present, though no locale matches it.
TEST_F(LocaleSelectorTest, AnUnknownCodeLeavesTheLocaleAlone) {
    CityBuilderPrefLocaleSelector::SetLocaleCode("tlh");
    EXPECT_EQ(Engine::Localization::Current().SelectedLocale()->code, "en");
    EXPECT_TRUE(CityBuilderPrefLocaleSelector::codePresent);
    CityBuilderPrefLocaleSelector::SetLocaleCode("tlh");
    EXPECT_EQ(Engine::Localization::Current().SelectedLocale()->code, "en");
}

TEST_F(LocaleSelectorTest, AFreshRunHasNoCode) {
    CityBuilderPrefLocaleSelector::SetLocaleCode("de");
    // The second runtime is built while the fixture's own is still alive, and the selector's state
    // is then read as that of the new run, without the "de" set before it.
    Engine::Runtime fresh;
    EXPECT_FALSE(CityBuilderPrefLocaleSelector::codePresent);
    EXPECT_EQ(std::string(CityBuilderPrefLocaleSelector::code), "");
    EXPECT_FALSE(CityBuilderPrefLocaleSelector::startupLocaleAsked);
}

} // namespace
} // namespace Lumora::Game::Invokers
