#pragma once
#include <string>

#include "frame/replay_file.h"

class Proc;

// Records every battle started from the title, as it is played: the start of
// its first frame, both players' logical buttons after every sampling (the
// buttons after the key assignment, as the game consumes them), score
// checkpoints and the outcome. At the end of the game the recording becomes
// last.pmr in the save directory, and best.pmr too when it set a new overall
// top score. The main loop calls the hooks below; nothing else does.
class ReplayRecorder {
public:
    // directory: where last.pmr and best.pmr go; empty records nothing.
    void Setup(const std::string& directory);
    // Around the scene factory: a battle that follows the title starts a recording.
    void SceneStarting();
    void SceneStarted(const Proc* scene);
    // After both players were sampled at the end of a frame.
    void Sampled();
    // Just before the main loop deletes the finished scene, or the game closes with it.
    void SceneEnding(bool closing);
    // The display is gone and the process ends now, perhaps mid-frame: the
    // recording is kept as it stood at the last sampling, as stopped.
    void Lost();

    bool Recording() const { return recording; }
    const ReplayData& Data() const { return data; }
    // The last file written (tests), empty when none.
    const std::string& LastWritten() const { return lastWritten; }

private:
    void Write();

    std::string directory;
    int lastSceneType = -1;
    bool starting = false;
    bool recording = false;
    ReplayData data;
    uint16_t lastButtons[2] = {0, 0};
    int32_t lastCheck[2] = {0, 0};
    uint32_t topScoreAtStart = 0;
    std::string lastWritten;
};

ReplayRecorder& Recorder();

// What a recording's first frame starts from, taken from the game now; and the
// outcome as it stands (both shared by the recorder and the player).
void CaptureReplayStart(ReplayData& data);
void CaptureReplayOutcome(ReplayData& data, int frames, bool closing);
