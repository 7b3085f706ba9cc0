#pragma once
// A visual pool without a window: each visual is a plain record of what its item asked of it
// (position, sprite, sorting, animator state...), pooled per kind like the game screen's scene
// nodes. Tests inspect the records; the headless runner plays whole levels on it.
#include <array>
#include <memory>
#include <string>

#include "board/BugReport.h"
#include "board/visual/IVisualPool.h"

namespace Velbo {

// What one pooled visual shows. Values survive Free() until the visual is provided again.
struct HeadlessVisual {
    static constexpr int STAND_PIECES = 9;

    int Id = 0; // stable per visual object; a reused visual keeps its id
    EVisualKind Kind = EVisualKind::ONLY_SPRITE;
    bool Active = false; // occupied by a handle
    int ParentId = -1;   // the visual it is a child of; -1 for the cell container
    int TimesProvided = 0;

    Core::Vector2 Position;
    Core::Vector2 Scale{1.f, 1.f};
    int Sorting = 0;
    bool Visible = true;
    std::string Sprite;
    Core::Color Color;
    std::string UnderSprite;
    Core::Color UnderColor;
    Core::Vector2 UnderPos;

    std::array<bool, STAND_PIECES> StandPieces{}; // stand wood: pieces still shown
    std::array<bool, 4> Bottles{};                // magic stand: RED, YELLOW, BLUE, GREEN shown
    std::string AnimatorState;                    // chest and case: the last state played
    int HitAnimations = 0;                        // stands: hit animations started

    // Board position of stand piece i (a 3 x 3 layout around the stand's position).
    Core::Vector2 PiecePosition(int i) const;

    // Back to a fresh visual's state in place, the strings keeping their buffers: assigning a
    // fresh object zeroes the whole struct on every hand-out. Keep in step with the fields.
    void ResetState() {
        Active = false;
        ParentId = -1;
        Position = {};
        Scale = {1.f, 1.f};
        Sorting = 0;
        Visible = true;
        Sprite.clear();
        Color = {};
        UnderSprite.clear();
        UnderColor = {};
        UnderPos = {};
        StandPieces = {};
        Bottles = {};
        AnimatorState.clear();
        HitAnimations = 0;
    }
};

class HeadlessVisualPool final : public IVisualPool {
  public:
    explicit HeadlessVisualPool(BugReport bug = {});
    ~HeadlessVisualPool() override;
    HeadlessVisualPool(const HeadlessVisualPool&) = delete;
    HeadlessVisualPool& operator=(const HeadlessVisualPool&) = delete;

    VisualRef Provide(EVisualKind kind, const IVisualHandle* parent = nullptr) override;
    void EndOfLevel() override;
    void StartLevel(int big_hit_9, int magic_bottles_stand, int onoff, int open_close) override;

    int OccupiedCount(EVisualKind kind) const;
    int FreeCount(EVisualKind kind) const;
    // Visual objects ever made for the kind (reuse keeps this flat).
    int CreatedCount(EVisualKind kind) const;

    // The record behind a handle of a headless pool; null for any other handle.
    static const HeadlessVisual* StateOf(const IVisualHandle* handle);
    static const HeadlessVisual* StateOf(const VisualRef& handle) { return StateOf(handle.get()); }

    struct Shared; // the pool's state, which outstanding handles reach weakly

  private:
    std::shared_ptr<Shared> _shared;
};

} // namespace Velbo
