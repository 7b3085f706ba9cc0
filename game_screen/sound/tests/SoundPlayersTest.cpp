// The game's sound players: one play of a clip per frame, a busy flag per source for the clip's
// length, groups picked at random, mute stored; the music's clip order.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/audio/HeadlessAudioBackend.h"
#include "game_screen/sound/MBBGMusic.h"
#include "game_screen/sound/MBSFX.h"
#include "storage/PreferenceStore.h"

namespace Velbo {
namespace {

namespace fs = std::filesystem;

// Runs the players on a real engine with a headless backend, whose clip lengths are set here, and
// a preference store in a temporary directory. Tests move time on by running frames and then ask
// the backend or the sources what is playing.
class SoundPlayersTest : public ::testing::Test {
  protected:
    SoundPlayersTest() {
        // Lengths in seconds. The frame counts in the tests depend on them, so a change here can
        // break the waits below.
        auto b = std::make_unique<Core::HeadlessAudioBackend>(Core::ClipLengths{{"Pop", 0.5f},
                                                                                {"Bomb", 1.f},
                                                                                {"Match1", 0.2f},
                                                                                {"Match2", 0.2f},
                                                                                {"Match3", 0.2f},
                                                                                {"Game1", 8.f},
                                                                                {"Game2", 8.f},
                                                                                {"Game3", 8.f}});
        // Ownership moves to Core::Audio on the next line; this plain pointer stays behind for
        // counting the playing sounds.
        backend = b.get();
        Core::Audio::SetBackend(std::move(b));
        engine.AddRoot(&root);
        // The process id keeps test processes running at the same time out of each other's files,
        // and the removal drops what an earlier run with the same id left.
        dir = fs::temp_directory_path() / ("velbo-sound-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = std::make_unique<Velbo::Storage::PreferenceStore>(dir / "prefs.sqlite3");
    }
    ~SoundPlayersTest() override {
        // The order matters: the nodes go while the backend their audio sources play on is still
        // set, and the store is closed before its directory is deleted.
        nodes.clear();
        Core::Audio::SetBackend(nullptr);
        store.reset();
        fs::remove_all(dir);
    }

    // The new sources are added to the fixture's list, which is then passed whole to the player. A
    // test that makes a second player must empty the list first, or it would hold sources of the
    // old node.
    MBSFX* MakeSfx(int sourceCount, Velbo::Storage::StoredBoolData& muted) {
        Core::Node* n = NewNode("sfx");
        for (int i = 0; i < sourceCount; ++i)
            sources.push_back(n->AddComponent<Core::AudioSource>());
        MBSFX* sfx = n->AddComponent<MBSFX>(sources,
                                            std::map<std::string, std::vector<std::string>, std::less<>>{
                                                {"Match", {"Match1", "Match2", "Match3"}}},
                                            muted, looks);
        // One frame runs before the player is handed out, so tests receive it awake.
        engine.RunFrame();
        return sfx;
    }
    // The fixture owns the node; hanging it under root, which the engine runs, gets its components
    // updated.
    Core::Node* NewNode(const char* name) {
        nodes.push_back(std::make_unique<Core::Node>(name));
        nodes.back()->SetParent(&root);
        return nodes.back().get();
    }
    // Keeps the order of the sources, so the position of a true tells which one was chosen.
    std::vector<bool> Playing() const {
        std::vector<bool> out;
        for (const auto* s : sources)
            out.push_back(s->IsPlaying());
        return out;
    }

    Core::Engine engine;
    Core::Node root{"root"};
    std::vector<std::unique_ptr<Core::Node>> nodes; // before the root goes
    Core::HeadlessAudioBackend* backend = nullptr;
    fs::path dir;
    std::unique_ptr<Velbo::Storage::PreferenceStore> store;
    std::vector<Core::AudioSource*> sources;
    // A fixed seed makes the random picks the same on every run.
    Core::RandomSource looks{11};
};

TEST_F(SoundPlayersTest, AClipSoundsOncePerFrameAndOncePerSourceWhileItLasts) {
    Velbo::Storage::StoredBoolData muted("sfxm", false, *store);
    MBSFX* sfx = MakeSfx(2, muted);

    sfx->Play("Pop");
    sfx->Play("Pop");
    EXPECT_EQ(backend->PlayingCount(), 1) << "the same clip twice in a frame sounds once";
    EXPECT_EQ(Playing(), (std::vector<bool>{true, false}));

    // The new frame empties the list of started clips, but the first source's flag is still set,
    // so this play moves on to the second.
    engine.RunFrame();
    sfx->Play("Pop");
    EXPECT_EQ(Playing(), (std::vector<bool>{true, true})) << "the next frame takes the second source";
    sfx->Play("Bomb");
    // Two plays of "Pop" and one of "Bomb", whose busy flags are kept apart from those of "Pop".
    EXPECT_EQ(backend->PlayingCount(), 3) << "another clip is never blocked by this one";

    engine.RunFrame();
    sfx->Play("Pop");
    EXPECT_EQ(backend->PlayingCount(), 3) << "every source still plays it: dropped";

    // With the two single frames above, the first play is now 32 frames old, just over half a
    // second at 60 frames a second, so its release task has run.
    engine.RunFrames(30); // past the first play's 0.5 s
    sfx->Play("Pop");
    EXPECT_TRUE(sfx->StartedThisFrame("Pop"));
    EXPECT_GE(backend->PlayingCount(), 1);
    EXPECT_TRUE(sources[0]->IsPlaying()) << "the first source is free again";
}

// Parallel plays return before either record is written. That is why two of them sound at once on
// one source, StartedThisFrame stays false and the tracked play after them is still let through.
TEST_F(SoundPlayersTest, ParallelPlaysGoToTheFirstSourceUntracked) {
    Velbo::Storage::StoredBoolData muted("sfxm", false, *store);
    MBSFX* sfx = MakeSfx(1, muted);
    sfx->Play("Pop", MBSFX::PlayParallel::ALLOW);
    sfx->Play("Pop", MBSFX::PlayParallel::ALLOW);
    EXPECT_EQ(backend->PlayingCount(), 2);
    EXPECT_FALSE(sfx->StartedThisFrame("Pop"));
    sfx->Play("Pop");
    EXPECT_EQ(backend->PlayingCount(), 3) << "the tracked play still finds its source free";
}

TEST_F(SoundPlayersTest, AGroupPlaysOneOfItsClipsPickedAtRandom) {
    Velbo::Storage::StoredBoolData muted("sfxm", false, *store);
    MBSFX* sfx = MakeSfx(1, muted);
    std::map<std::string, int> picked;
    for (int i = 0; i < 60; ++i) {
        sfx->PlayRandom("Match");
        for (const char* c : {"Match1", "Match2", "Match3"})
            if (sfx->StartedThisFrame(c)) ++picked[c];
        // 15 frames are 0.25 s, longer than the 0.2 s of these clips. With a shorter wait, picking
        // the same clip twice running would find its only source busy, and the total would fall
        // short of 60.
        engine.RunFrames(15); // every play has ended
    }
    // A clip gets an entry just when it was started, so the size of the map is the number of
    // different clips heard.
    EXPECT_EQ(picked.size(), 3u) << "each clip of the group comes up";
    int total = 0;
    for (const auto& [clip, n] : picked)
        total += n;
    // Exactly one clip started per call: a call that started none or two would shift the sum.
    EXPECT_EQ(total, 60);
    sfx->PlayRandom("NoSuchGroup");
    EXPECT_EQ(backend->PlayingCount(), 0);
}

TEST_F(SoundPlayersTest, MuteIsStoredAndAppliedWhenThePlayerWakes) {
    {
        Velbo::Storage::StoredBoolData muted("sfxm", false, *store);
        MBSFX* sfx = MakeSfx(2, muted);
        sfx->Mute(true);
        EXPECT_TRUE(sfx->IsMuted());
        for (auto* s : sources)
            EXPECT_TRUE(s->mute);
        // The player holds a reference to the setting, so its node is destroyed while the setting
        // still exists. The list is emptied as well, because its pointers go with the node.
        nodes.clear();
        sources.clear();
    }
    // The default given here is false, so a true value can come from the store alone.
    Velbo::Storage::StoredBoolData reread("sfxm", false, *store);
    EXPECT_TRUE(reread.Value) << "the setting reached the store";
    MakeSfx(2, reread);
    for (auto* s : sources)
        EXPECT_TRUE(s->mute) << "a player that wakes muted mutes its sources";
}

TEST_F(SoundPlayersTest, DisablingForgetsTheBusyFlags) {
    Velbo::Storage::StoredBoolData muted("sfxm", false, *store);
    MBSFX* sfx = MakeSfx(1, muted);
    sfx->Play("Bomb");
    // "Bomb" lasts a full second, so one frame later its flag is still set and the second play is
    // dropped.
    engine.RunFrame();
    sfx->Play("Bomb");
    EXPECT_EQ(backend->PlayingCount(), 1) << "its only source is busy";
    sfx->SetEnabled(false);
    sfx->SetEnabled(true);
    engine.RunFrame();
    sfx->Play("Bomb");
    // Asks whether the play was accepted, which does not depend on what disabling does to a sound
    // already running.
    EXPECT_TRUE(sfx->StartedThisFrame("Bomb")) << "no flag left set by a release task that died";
}

TEST_F(SoundPlayersTest, EachLevelPlaysTheNextMusicClipFromARandomStart) {
    Velbo::Storage::StoredBoolData muted("bgmsc", false, *store);
    Core::Node* n = NewNode("music");
    auto* source = n->AddComponent<Core::AudioSource>();
    // Find a seed whose first pick is the last clip, as the rule's example has it.
    std::uint64_t seed = 1;
    // Tries seeds until the first draw from three gives 2. Awake makes the same draw, so with this
    // seed the music begins at the last clip.
    for (;; ++seed) {
        Core::RandomSource probe(seed);
        if (probe.Range(0, 3) == 2) break;
    }
    // Seeded before the component exists, so that its draw in Awake is the first one after the
    // seeding.
    looks.Seed(seed);
    auto* music = n->AddComponent<MBBGMusic>(*source, std::vector<std::string>{"Game1", "Game2", "Game3"},
                                             muted, looks);
    engine.RunFrame();
    EXPECT_EQ(music->NextClipIndex(), 2);
    std::vector<std::string> played;
    // Four levels over three clips show the wrap: indexes 2, 0, 1 and 2 again.
    for (int level = 0; level < 4; ++level) {
        music->PlayGame();
        played.push_back(source->clip);
        EXPECT_TRUE(source->IsPlaying());
        music->StopGame();
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Game3", "Game1", "Game2", "Game3"}));
}

TEST_F(SoundPlayersTest, MutedMusicPlaysNothingAndComesBackInTheLevel) {
    // The store is new for this test, so the default of true applies and the music begins muted.
    Velbo::Storage::StoredBoolData muted("bgmsc", true, *store);
    Core::Node* n = NewNode("music");
    auto* source = n->AddComponent<Core::AudioSource>();
    auto* music =
        n->AddComponent<MBBGMusic>(*source, std::vector<std::string>{"Game1", "Game2"}, muted, looks);
    engine.RunFrame();
    const int next = music->NextClipIndex();
    music->PlayGame();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(music->NextClipIndex(), next) << "a muted level does not use up a clip";
    // No clip has been set on the source yet, so this takes the path that picks the level's clip
    // and moves the index on.
    music->Mute(false);
    EXPECT_FALSE(muted.Value);
    EXPECT_TRUE(source->IsPlaying()) << "unmuted in a level: its music starts";
    music->Mute(true);
    EXPECT_FALSE(source->IsPlaying());
    // Ends the level while muted; the unmute after it finds no level running and leaves the source
    // silent.
    music->StopGame();
    music->Mute(false);
    EXPECT_FALSE(source->IsPlaying()) << "no game music outside a level";
}

} // namespace
} // namespace Velbo
