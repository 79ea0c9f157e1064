#pragma once
#include "frame/game_state.h"
#include "platform/vec2.h"

// A player's spare lives (the number is State().lives) and their icons in the
// HUD. One object per player lives beside the game state for the whole run (LifeOf).
class Life {
public:
    static constexpr int kMaxIcons = 7;
    static constexpr int kIconStep = 26;  // icon width 24 plus 2

    virtual ~Life();
    // Three spare lives; player 0 grows rightwards from (10, 560), player 1 leftwards from (790, 560).
    virtual void Reset(int player);
    // Loads the three characters' icons once for every Life.
    virtual void Load();
    virtual void Step() { ++frames; }
    virtual void Draw();
    virtual void Release();

    int Lives() const { return SpareLives(player); }
    void SetLives(int n) { SetSpareLives(player, n); }  // capped at 9
    void AddLives(int n) { SetLives(Lives() + n); }    // capped at 9
    // Whose icons show: the player's chosen character (0 Boy, 1 Girl, 2 Space), Boy before any choice.
    int Character() const;
    int Player() const { return player; }
    Vec2 Position() const { return position; }
    static bool Loaded();

    // The x of each icon Draw queues, in queueing order; returns how many (at most 7).
    int IconPositions(int xs[kMaxIcons]) const;

    // Snapshots: the values alone (a Life object would free the shared icons as it goes).
    struct Values {
        int player, rightToLeft, frames;
        Vec2 position;
    };
    Values Saved() const { return {player, rightToLeft, frames, position}; }
    void Restore(const Values& v) {
        player = v.player;
        rightToLeft = v.rightToLeft;
        frames = v.frames;
        position = v.position;
    }
    // Whose lives it shows and where, without touching the number.
    void Place(int player);

private:
    int player = 0;
    Vec2 position;
    int rightToLeft = 0;
    int frames = 0;
};

// The Life object of player 0..3 (the game uses 0 and 1).
Life& LifeOf(int player);
