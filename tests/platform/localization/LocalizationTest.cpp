/*
 * Checks how translated labels follow the current language, and how that choice outlives a scene
 * through the progress store. A fixture gives the tests a database on disk and makes it the
 * current store; a helper scene built on top of it holds keyed labels, one plain text and the
 * localization service. The tests switch languages or plant a stored one, then read the label
 * texts back. The store has to be in place before a scene is built, because the scene takes its
 * starting language from it. The last test does without both and loads its own small table.
 */
#include "localization/Localization.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "storage/SqliteStore.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lj;
namespace fs = std::filesystem;

namespace {

// A real progress store in a temporary folder, made the current one for the test.
class LanguageStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name both go into the folder name, so test processes
        // running side by side don't delete each other's database.
        m_dir = fs::temp_directory_path() / ("ledgejet-language-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        Reopen();
    }
    // The current pointer is cleared before the store it points at is destroyed, and the store is
    // closed before its folder goes.
    void TearDown() override {
        ProgressStore::SetCurrent(nullptr);
        m_store.reset();
        fs::remove_all(m_dir);
    }
    // Acts as a restart of the game: the old store is closed before the same file is opened again,
    // so what a test reads afterwards has come from disk. SetUp uses it for the first opening too,
    // when there is nothing to close.
    void Reopen() {
        ProgressStore::SetCurrent(nullptr);
        m_store.reset();
        m_store = SqliteStore::Open((m_dir / "progress.db").string());
        ProgressStore::SetCurrent(m_store.get());
    }

    fs::path m_dir;
    std::unique_ptr<SqliteStore> m_store;
};

// The settings screen of a game: translated labels (one hidden), a text the game composes, and
// the scene's localization service.
struct LabelledScene {
    Scene scene;
    // Built from the scene, so it must be declared after it; that also means it is destroyed
    // first.
    UiSystem ui{scene};
    SceneObject* canvas = nullptr;
    Text* play = nullptr;
    Text* settings = nullptr;
    Text* hiddenClose = nullptr;
    Text* title = nullptr;
    Localization* localization = nullptr;

    LabelledScene() {
        scene.SetService<UiSystem>(&ui);
        scene.AddSystem(ui);
        Scene::AuthoringScope authoring(scene);
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        play = &Label("Play", "PLAY", "play");
        settings = &Label("Settings", "SETTINGS", "settings");
        hiddenClose = &Label("Close", "CLOSE", "close");
        hiddenClose->Owner().SetActive(false);
        title = &Label("Title", "MISSION 3 FAILED", "");
        localization = &scene.CreateObject("Localization").AddComponent<Localization>();
    }

    // An empty key leaves the text without a phrase key, which is how the title stays out of
    // translation.
    Text& Label(const char* inName, const char* inText, const char* inKey) {
        SceneObject& object = scene.CreateObject(inName, canvas);
        object.AddComponent<RectTransform>();
        Text& text = object.AddComponent<Text>(inText);
        if (*inKey != '\0') text.SetPhraseKey(inKey);
        return text;
    }
};

} // namespace

TEST_F(LanguageStore, SwitchingTheLanguageTranslatesEveryLabelAtOnceAndIsRemembered) {
    {
        LabelledScene world;
        EXPECT_EQ(world.localization->CurrentLanguage(), "English");
        EXPECT_FALSE(m_store->HasKey("Language")) << "starting in the default language writes nothing";

        world.localization->SetCurrentLanguage("German");
        EXPECT_EQ(world.play->GetText(), "SPIELEN");
        EXPECT_EQ(world.settings->GetText(), "EINSTELLUNGEN");
        EXPECT_EQ(world.hiddenClose->GetText(), "SCHLIESSEN") << "hidden labels are translated too";
        EXPECT_EQ(world.title->GetText(), "MISSION 3 FAILED") << "a text without a key is left as given";

        world.localization->SetCurrentLanguage("Spanish");
        EXPECT_EQ(world.play->GetText(), "JUGAR");
        EXPECT_EQ(world.hiddenClose->GetText(), "CERRAR");
    }
    // The first scene has gone out of scope by here, so the store is replaced with no scene left
    // running on it.
    Reopen();
    LabelledScene relaunched;
    EXPECT_EQ(relaunched.localization->CurrentLanguage(), "Spanish");
    EXPECT_EQ(relaunched.play->GetText(), "JUGAR");
    EXPECT_EQ(relaunched.title->GetText(), "MISSION 3 FAILED");
}

TEST_F(LanguageStore, AnUnknownLanguageFallsBackToEnglishWithALogLine) {
    m_store->SetText("Language", "Klingon");
    LogCapture log;
    LabelledScene world;
    EXPECT_EQ(world.localization->CurrentLanguage(), "English");
    EXPECT_EQ(world.play->GetText(), "PLAY");
    EXPECT_TRUE(log.Contains("stored language \"Klingon\" is unknown"));

    // German goes first so that the fallback shows as a change: names are matched by case,
    // "german" isn't found, and the label has to go back to PLAY.
    world.localization->SetCurrentLanguage("German");
    world.localization->SetCurrentLanguage("german");
    EXPECT_EQ(world.localization->CurrentLanguage(), "English");
    EXPECT_EQ(world.play->GetText(), "PLAY");
    // The fallback itself is stored, so the unknown name doesn't come back at the next start.
    EXPECT_EQ(m_store->GetText("Language", ""), "English");
    EXPECT_TRUE(log.Contains("language \"german\" is unknown"));
}

TEST_F(LanguageStore, LabelsShownOrKeyedLaterAreTranslatedThen) {
    m_store->SetText("Language", "German");
    LabelledScene world;
    // A screen created after start, hidden, then shown.
    SceneObject& popup = world.scene.CreateObject("Popup", world.canvas);
    popup.SetActive(false);
    Text& yes = popup.AddComponent<Text>("YES");
    yes.SetPhraseKey("yes");
    EXPECT_EQ(yes.GetText(), "YES") << "not created yet";
    popup.SetActive(true);
    EXPECT_EQ(yes.GetText(), "JA");
    // The title is already on show, so setting its key translates it at once, with no language
    // switch.
    world.title->SetPhraseKey("home");
    EXPECT_EQ(world.title->GetText(), "MENÜ");
}

TEST(Localization, AMissingPhraseShowsEnglishAndAnUnknownKeyKeepsTheText) {
    Scene scene;
    UiSystem ui(scene);
    scene.SetService<UiSystem>(&ui);
    Localization& localization = scene.CreateObject("Localization").AddComponent<Localization>();
    ASSERT_TRUE(localization.LoadPhrases(R"({"languages": ["English", "Spanish"],
        "phrases": {"play": {"English": "PLAY", "Spanish": "JUGAR"}, "new": {"English": "NEW"}}})"));
    localization.SetCurrentLanguage("Spanish");
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // Capture starts before the labels exist, so the first report of a missing key is in the
    // count.
    LogCapture log;
    Text& fresh = scene.CreateObject("New", &canvas).AddComponent<Text>("new!");
    fresh.SetPhraseKey("new");
    Text& odd = scene.CreateObject("Odd", &canvas).AddComponent<Text>("as authored");
    odd.SetPhraseKey("no_such_key");
    // The key "new" has no Spanish entry and falls back to its English phrase, while an unknown
    // key leaves the label's own text alone. Translate has no text to keep, so it returns the key.
    EXPECT_EQ(fresh.GetText(), "NEW");
    EXPECT_EQ(odd.GetText(), "as authored");
    EXPECT_EQ(localization.Translate("play"), "JUGAR");
    EXPECT_EQ(localization.Translate("no_such_key"), "no_such_key");
    // Each missing key is reported once, however often it is looked up.
    localization.SetCurrentLanguage("English");
    // Going back to Spanish looks the labels up again, yet the counts below must stay at 1.
    localization.SetCurrentLanguage("Spanish");
    EXPECT_EQ(log.Count("\"new\""), 1);
    EXPECT_EQ(log.Count("\"no_such_key\""), 1);

    // A failed load must leave the earlier phrases and the current language in use.
    EXPECT_FALSE(localization.LoadPhrases("{ broken"));
    EXPECT_EQ(localization.Translate("play"), "JUGAR");
}
