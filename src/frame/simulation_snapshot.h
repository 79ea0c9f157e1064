#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actor/scenery.h"
#include "battle/life.h"
#include "battle/rest.h"
#include "battle/score_display.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "actor/terrain_map.h"
#include "platform/player_input.h"
#include "platform/random.h"
#include "platform/sound.h"

class Player;

// The whole simulation at the end of a frame, to go back to (rollback): the
// game state, the scenery's easing, the HUD's score counters, the random generator, the process table with a copy of every
// scene and screen, the five pools' actors, the battle with its players,
// shots, enemy slots and script position, the HUD's lives and progress bar,
// the terrain's animation, the sound and music requests, both players' input
// histories, the frame number. Nothing of the machine: window, audio device,
// pads, pictures, and the settings (volumes, full screen, key masks) stay as
// they are when a snapshot is put back.
//
// A snapshot holds copies of objects, never addresses of live ones: motion
// data and enemy prototypes are shared and kept for the whole run, so a copy
// can outlive the battle it was taken from. Processes that are no part of the
// game (a replay's label) are kept by address and must outlive the snapshot.
class SimulationSnapshot {
public:
    SimulationSnapshot();
    ~SimulationSnapshot();
    SimulationSnapshot(const SimulationSnapshot&) = delete;
    SimulationSnapshot& operator=(const SimulationSnapshot&) = delete;

    bool Holds() const { return holds; }
    // The value checksum of the simulation as saved (see SimulationChecksum).
    uint64_t Checksum() const { return checksum; }
    int FrameNumber() const { return frameNumber; }
    void Clear();

private:
    friend bool SaveSimulation(SimulationSnapshot&, std::string*);
    friend bool RestoreSimulation(const SimulationSnapshot&);

    struct Entry {
        int slot = -1;
        Proc* original = nullptr;  // in place (pools) and not simulated: the live one
        Proc* copy = nullptr;      // a simulated process: the snapshot's copy
        std::unique_ptr<ProcState> state;  // in place: what it saved
    };
    // A live player: which copied process holds it, and its index there.
    struct PlayerRef {
        int entry;
        int index;
    };

    bool holds = false;
    uint64_t checksum = 0;
    int frameNumber = 0;
    std::vector<Entry> entries;
    int sceneEntry = -1;
    int sceneType = -1;
    int battleEntry = -1;
    std::vector<PlayerRef> livePlayers;
    // What the pools saved last time, kept for the next save to write over.
    struct Spare {
        const Proc* owner;
        std::unique_ptr<ProcState> state;
    };
    std::vector<Spare> spare;

    GameState game;
    RandomState random;
    std::unique_ptr<SoundState> sound;
    PlayerInput inputs[kInputPlayers];
    Life::Values lives[kPlayerSlots];
    ScoreDisplay scoreDisplays[kPlayerSlots];
    Scenery scenery;
    Rest::Values rest;
    bool hasTerrain = false;
    TerrainMap terrain;
};

// Saves the simulation as it stands between two frames. False (the snapshot
// left empty, why set) when a process cannot be copied: only battles are
// saved, not the title, the debug menu, the viewer or the sim's test screens.
bool SaveSimulation(SimulationSnapshot& into, std::string* why = nullptr);
// Puts a held snapshot back (it stays held, to be put back again). False when it holds nothing.
bool RestoreSimulation(const SimulationSnapshot& from);
// A checksum of the values that decide later frames, settings and records
// left out: equal states give equal sums, whatever their addresses.
uint64_t SimulationChecksum();
