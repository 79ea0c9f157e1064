/*
 * Copies the running simulation into a snapshot, puts it back, and reduces it to one number.
 * SaveSimulation walks the process list and keeps entries, sources and copies in step, so that an
 * index can stand for a pointer to the scene, the battle or a player's holder. RestoreSimulation
 * clones the stored copies again, swaps them for the live processes and turns those indices back
 * into pointers to the new clones. Both rely on CopyProcs to link a set of copies among
 * themselves. SimulationChecksum reads the live state, so the save calls it once everything else
 * has been stored.
 */
#include "frame/simulation_snapshot.h"

#include "battle/battle_proc.h"
#include "frame/main_loop.h"
#include "frame/scene_factory.h"
#include "platform/state_hash.h"
#include "player/player.h"

namespace {

// Copies the simulated processes among `sources` (nullptr where an entry is
// kept by address) and points the copies' links at each other.
bool CopyProcs(const std::vector<const Proc*>& sources, std::vector<Proc*>& copies) {
    // Starts as all nulls, so the cleanup below can tell which copies were made before the
    // failure.
    copies.assign(sources.size(), nullptr);
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i]) continue;
        copies[i] = sources[i]->CloneForSnapshot();
        if (copies[i]) continue;
        // The copies made so far still name the originals: cut them loose, one by one.
        DiscardScope discard;
        for (Proc*& copy : copies) {
            if (!copy) continue;
            copy->DetachFamily();
            delete copy;
            copy = nullptr;
        }
        return false;
    }
    // Relinking waits until the whole set is cloned, because a link may point to a process further
    // down the list.
    ProcRemap remap(sources.data(), copies.data(), static_cast<int>(sources.size()));
    for (Proc* copy : copies) {
        if (!copy) continue;
        copy->RelinkFamily(remap);
        copy->RelinkForSnapshot(remap);
    }
    return true;
}

// Deletes processes without their destructors' effects on the rest; each
// family goes through its head, which takes its children with it.
void DeleteProcs(const std::vector<Proc*>& procs) {
    DiscardScope discard;
    // Heads are picked before anything is deleted. Afterwards p could be a child that went with
    // its head, and asking for its Parent() would read freed memory.
    std::vector<Proc*> heads;
    for (Proc* p : procs)
        if (p && !p->Parent()) heads.push_back(p);
    for (Proc* p : heads) delete p;
}

// The button masks are left out: they are settings, which a restore leaves as they are.
void HashInput(StateHash& hash, const PlayerInput& input) {
    for (uint16_t v : input.logical) hash.Add(int64_t(v));
    for (uint16_t v : input.held) hash.Add(int64_t(v));
    for (uint32_t v : input.raw) hash.Add(int64_t(v));
    hash.Add(int64_t(input.repeat));
}

}  // namespace

SimulationSnapshot::SimulationSnapshot() : sound(std::make_unique<SoundState>()) { entries.reserve(32); }

SimulationSnapshot::~SimulationSnapshot() { Clear(); }

void SimulationSnapshot::Clear() {
    std::vector<Proc*> copies;
    for (Entry& e : entries)
        if (e.copy) copies.push_back(e.copy);
    DeleteProcs(copies);
    // The states have to move out before entries.clear(), which would free them.
    for (Entry& e : entries)
        if (e.state) spare.push_back({e.original, std::move(e.state)});
    entries.clear();
    livePlayers.clear();
    sceneEntry = battleEntry = -1;
    holds = false;
}

bool SaveSimulation(SimulationSnapshot& into, std::string* why) {
    into.Clear();
    std::vector<const Proc*> sources;
    for (Proc* p = ProcHead(); p; p = p->Next()) {
        SimulationSnapshot::Entry e;
        e.slot = p->SlotIndex();
        if (p->SavesInPlace()) {
            e.original = p;
            // A state goes back to the process that filled it last time. Without a match e.state
            // is still null when SaveInPlace gets it, and spares nobody claimed are dropped after
            // the loop.
            for (SimulationSnapshot::Spare& s : into.spare)
                if (s.owner == p && s.state) e.state = std::move(s.state);
            p->SaveInPlace(e.state);
        } else if (!p->Simulated()) {
            e.original = p;
        }
        // A null source holds the place of a process kept by address, so index i means the same
        // process in all three lists.
        sources.push_back(e.original ? nullptr : p);
        into.entries.push_back(std::move(e));
    }
    into.spare.clear();
    std::vector<Proc*> copies;
    if (!CopyProcs(sources, copies)) {
        if (why) *why = "a process of this screen cannot be saved (only battles are)";
        // CopyProcs has already deleted its partial copies; this drops the entries and returns the
        // pool states to the spares.
        into.Clear();
        return false;
    }
    // From here the entries own the copies, so the Clear() in the failure below deletes them too.
    for (size_t i = 0; i < copies.size(); ++i) {
        into.entries[i].copy = copies[i];
        if (sources[i] == MainScene()) into.sceneEntry = int(i);
        if (sources[i] && sources[i] == RunningBattle()) into.battleEntry = int(i);
    }
    // Every live player belongs to the battle; any other (the viewer's) cannot be saved.
    Player* live[64];
    const int liveCount = CopyLivePlayers(live, 64);
    const BattleProc* battle = RunningBattle();
    for (int n = 0; n < liveCount; ++n) {
        int index = -1;
        // Without a running battle the loop is skipped and index stays -1, so a single live player
        // is enough to refuse the save.
        for (int i = 0; battle && i < 4; ++i)
            if (battle->PlayerAt(i) == live[n]) index = i;
        if (index < 0 || into.battleEntry < 0) {
            if (why) *why = "a player outside a battle cannot be saved";
            into.Clear();
            return false;
        }
        into.livePlayers.push_back({into.battleEntry, index});
    }
    into.sceneType = CurrentSceneType();
    into.frameNumber = FrameNumber();
    into.game = State();
    SaveRandomState(into.random);
    SaveSoundState(*into.sound);
    for (int p = 0; p < kInputPlayers; ++p) into.inputs[p] = InputOf(p);
    for (int p = 0; p < kPlayerSlots; ++p) {
        into.lives[p] = LifeOf(p).Saved();
        into.scoreDisplays[p] = ScoreDisplayOf(p);
    }
    into.scenery = TheScenery();
    into.rest = RestOf().Saved();
    into.hasTerrain = State().terrainMap != nullptr;
    // The map is copied by value, since the pointer inside the copied game state still names the
    // live map.
    if (into.hasTerrain) into.terrain = *State().terrainMap;
    into.holds = true;
    // Summed from the live state, not from the copies, so nothing may advance the simulation
    // between the copying above and this line.
    into.checksum = SimulationChecksum();
    return true;
}

bool RestoreSimulation(const SimulationSnapshot& from) {
    if (!from.holds) return false;
    // Fresh copies of the snapshot's copies, so it can be put back again.
    std::vector<const Proc*> sources;
    for (const SimulationSnapshot::Entry& e : from.entries) sources.push_back(e.copy);
    std::vector<Proc*> fresh;
    // Cloning comes before any live process is touched, so a failure here leaves the running game
    // as it was.
    if (!CopyProcs(sources, fresh)) return false;

    // What lives now goes: the screens and scenes first, while the pools
    // they point into are still whole; then the table is emptied.
    std::vector<Proc*> live, kept;
    for (Proc* p = ProcHead(); p; p = p->Next()) (p->SavesInPlace() || !p->Simulated() ? kept : live).push_back(p);
    DeleteProcs(live);
    {
        DiscardScope discard;
        // Starts from the head again each round, because the round removes that process and a
        // remembered Next() could be gone.
        for (Proc* p = ProcHead(); p; p = ProcHead()) {
            if (p->SavesInPlace() || !p->Simulated()) UnregisterProc(p->SlotIndex());
            else delete p;  // an orphan whose parent was kept: none today
        }
    }
    for (size_t i = 0; i < from.entries.size(); ++i) {
        const SimulationSnapshot::Entry& e = from.entries[i];
        // The slot matters as well as the process: the checksum includes slot numbers, so another
        // slot would give another sum.
        RegisterProc(e.slot, e.copy ? fresh[i] : e.original);
    }
    // A process of the machine made since the save goes back at the end.
    for (Proc* p : kept) {
        bool saved = false;
        for (const SimulationSnapshot::Entry& e : from.entries) saved = saved || e.original == p;
        // The free slot is looked for after the saved entries are back; earlier, this process
        // could take one that they need.
        if (!saved) RegisterProc(FindFreeProcSlot(), p);
    }
    for (const SimulationSnapshot::Entry& e : from.entries)
        if (e.state) e.original->RestoreInPlace(*e.state);

    // The values; the settings stay as the player has them now.
    GameState& s = State();
    // The assignment of from.game overwrites the whole struct, so these are read first. The
    // terrain pointer stays the live one, and the saved map's contents are copied into its target.
    const int bgmVolume = s.bgmVolume, seVolume = s.seVolume;
    const bool fullScreen = s.fullScreen;
    TerrainMap* terrainMap = s.terrainMap;
    s = from.game;
    s.bgmVolume = bgmVolume;
    s.seVolume = seVolume;
    s.fullScreen = fullScreen;
    s.terrainMap = terrainMap;
    if (from.hasTerrain && terrainMap) *terrainMap = from.terrain;
    RestoreRandomState(from.random);
    RestoreSoundState(*from.sound);
    for (int p = 0; p < kInputPlayers; ++p) {
        PlayerInput& input = InputOf(p);
        uint32_t masks[kLogicalButtons];
        for (int b = 0; b < kLogicalButtons; ++b) masks[b] = input.mask[b];
        input = from.inputs[p];
        for (int b = 0; b < kLogicalButtons; ++b) input.mask[b] = masks[b];
    }
    for (int p = 0; p < kPlayerSlots; ++p) {
        LifeOf(p).Restore(from.lives[p]);
        ScoreDisplayOf(p) = from.scoreDisplays[p];
    }
    TheScenery() = from.scenery;
    RestOf().Restore(from.rest);
    SetFrameNumber(from.frameNumber);
    // Scene and battle must point to the fresh clones: the old objects were deleted above, and the
    // stored copies stay with the snapshot for another restore.
    SetMainScene(from.sceneEntry >= 0 ? fresh[size_t(from.sceneEntry)] : nullptr);
    SetCurrentSceneType(from.sceneType);
    // The cast holds because battleEntry is set only for the process that was RunningBattle() at
    // the save.
    BattleProc* battle = from.battleEntry >= 0 ? static_cast<BattleProc*>(fresh[size_t(from.battleEntry)]) : nullptr;
    SetRunningBattle(battle);
    // The same limit of 64 as in the save, which filled livePlayers from an array of that size.
    Player* players[64];
    int count = 0;
    for (const SimulationSnapshot::PlayerRef& ref : from.livePlayers)
        players[count++] = static_cast<BattleProc*>(fresh[size_t(ref.entry)])->PlayerAt(ref.index);
    SetLivePlayers(players, count);
    return true;
}

// The hash depends on order, so adding, dropping or moving a line changes the sum of an unchanged
// state. Sums can be compared only between builds that feed the same values in the same order.
uint64_t SimulationChecksum() {
    StateHash hash;
    const GameState& s = State();
    hash.Add(int64_t(FrameNumber()));
    hash.Add(int64_t(CurrentSceneType()));
    hash.Add(int64_t(s.mainProcType) << 32 | uint32_t(s.playerCount));
    // The uint32_t cast stops a negative low half from spreading its sign over the high half: area
    // 2 with loop -1 gives 0x2FFFFFFFF, where a plain int would give all ones and hide the area.
    hash.Add(int64_t(s.startArea) << 32 | uint32_t(s.loop));
    hash.Add(int64_t(s.paused) << 1 | int64_t(s.pauseLock));
    for (int p = 0; p < kPlayerSlots; ++p) {
        hash.Add(int64_t(s.scores[p]) << 32 | uint32_t(s.lives[p]));
        // Chasers by their steps: Value() itself moves a looping one on.
        const UT::ChaseValue<int>& shown = ScoreDisplayOf(p).shown;
        // XOR instead of OR: a negative To fills the bits above it with ones, which would hide
        // From under OR but merely flips its bits here.
        hash.Add(int64_t(shown.From()) << 40 ^ int64_t(shown.To()) << 8 ^ shown.Steps());
        hash.Add(int64_t(s.missed[p]) << 48 | int64_t(s.playerDown[p]) << 40 | int64_t(s.bestChain[p]) << 20 | s.kills[p]);
        hash.Add(s.playerPosition[p]);
        // The character's number stands in for its pointer, with -1 for no character.
        hash.Add(int64_t(s.selectedCharacter[p] ? s.selectedCharacter[p]->number : -1));
    }
    hash.Add(int64_t(s.currentArea) << 32 | uint32_t(s.bonusLevel));
    for (int quota : s.groupQuota) hash.Add(int64_t(quota));
    for (const SpawnRequest& r : s.spawnRequests) {
        hash.Add(int64_t(r.active) << 32 | uint32_t(r.kind));
        hash.Add(r.position);
    }
    hash.Add(int64_t(s.effectsFollowScroll));
    hash.Add(s.scrollVelocity);
    Scenery& scenery = TheScenery();
    hash.Add(scenery.scroll.From());
    hash.Add(scenery.scroll.Target());
    hash.Add(int64_t(scenery.scroll.Count()));
    hash.Add(s.verticalScale);
    hash.Add(scenery.verticalScale.From());
    hash.Add(scenery.verticalScale.To());
    hash.Add(int64_t(scenery.verticalScale.Steps()));
    for (const UT::ChaseValue<int>& channel : scenery.sky)
        hash.Add(int64_t(channel.From()) << 40 ^ int64_t(channel.To()) << 8 ^ channel.Steps());
    if (s.terrainMap) {
        hash.Add(int64_t(s.terrainMap->MapState()) << 40 | int64_t(s.terrainMap->LayoutNumber()) << 32 |
                 uint32_t(s.terrainMap->Counter()));
        for (int r = 0; r < kMapRows; ++r) {
            int64_t row = 0;
            // Packs a row into one integer, first column highest: Placed values 1, 0, 1 give 5.
            // This has room for 64 columns before the first ones are shifted out.
            for (int c = 0; c < kMapColumns; ++c) row = row << 1 | int64_t(s.terrainMap->Placed(r, c));
            hash.Add(row);
        }
    }
    hash.Add(int64_t(RandomSeed()));
    hash.Add(int64_t(RandomDraws()));
    hash.Add(int64_t(CurrentTrack()) << 40 | int64_t(RequestedTrack()) << 20 | uint32_t(FadeCounter()));
    for (int i = 0; i < SeRequestCount(); ++i) hash.Add(int64_t(SeRequestAt(i)));
    for (int p = 0; p < kInputPlayers; ++p) HashInput(hash, InputOf(p));
    for (int p = 0; p < kPlayerSlots; ++p) {
        const Life::Values v = LifeOf(p).Saved();
        hash.Add(int64_t(v.player) << 48 | int64_t(v.rightToLeft) << 40 | uint32_t(v.frames));
        hash.Add(v.position);
    }
    hash.Add(int64_t(RestOf().Current()) << 32 | uint32_t(RestOf().Total()));
    for (const Proc* p = ProcHead(); p; p = p->Next()) {
        // Processes outside the simulation are skipped, so showing or hiding one does not change
        // the sum through this loop.
        if (!p->Simulated()) continue;
        // The flags sit below the slot number: slot 3, finished but neither dead nor suspended,
        // gives 3 * 256 + 2 = 770.
        hash.Add(int64_t(p->SlotIndex()) << 8 | int64_t(p->Dead()) << 2 | int64_t(p->Finished()) << 1 |
                 int64_t(p->Suspended()));
        p->HashState(hash);
    }
    hash.Add(int64_t(LivePlayerCount()));
    return hash.Value();
}
