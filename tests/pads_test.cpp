// Game pads through SDL's virtual joysticks, with the game's own loop and
// event handling running (on SDL's dummy video driver): pads plugged in while
// the game runs take pad 1 then pad 2, unplugging the first leaves the second
// where it was, every button, trigger and stick direction reaches its raw bit,
// and the key configuration assigns (and swaps) a pad button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/game_state.h"
#include "frame/main_loop.h"
#include "platform/pads.h"
#include "platform/player_input.h"
#include "player/character_def.h"
#include "test_support.h"

namespace {

// A virtual pad with every standard button and axis, which SDL maps as a game
// controller of its own (button i is SDL_GameControllerButton i).
struct VirtualPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;

    bool Attach(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = name;
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex < 0) return false;
        joystick = SDL_JoystickOpen(deviceIndex);
        if (!joystick) return false;
        // Triggers rest at the bottom of the axis.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
        return true;
    }
    void Detach() {
        // The device index may have moved since the attach: find it by instance.
        SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
    void Axis(SDL_GameControllerAxis a, int value) { SDL_JoystickSetVirtualAxis(joystick, a, static_cast<Sint16>(value)); }
};

// What each control gives in the raw bits (pad button n is 16 << (n - 1)).
struct Control {
    const char* what;
    std::function<void(VirtualPad&, bool)> set;
    uint32_t bits;
};

std::vector<Control> Controls() {
    auto button = [](SDL_GameControllerButton b) { return [b](VirtualPad& p, bool on) { p.Button(b, on); }; };
    auto axis = [](SDL_GameControllerAxis a, int value, int rest) {
        return [a, value, rest](VirtualPad& p, bool on) { p.Axis(a, on ? value : rest); };
    };
    return {
        {"d-pad down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), 1},
        {"d-pad left", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), 2},
        {"d-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 4},
        {"d-pad up", button(SDL_CONTROLLER_BUTTON_DPAD_UP), 8},
        {"stick down", axis(SDL_CONTROLLER_AXIS_LEFTY, 30000, 0), 1},
        {"stick left", axis(SDL_CONTROLLER_AXIS_LEFTX, -30000, 0), 2},
        {"stick right", axis(SDL_CONTROLLER_AXIS_LEFTX, 30000, 0), 4},
        {"stick up", axis(SDL_CONTROLLER_AXIS_LEFTY, -30000, 0), 8},
        {"stick a little right: nothing", axis(SDL_CONTROLLER_AXIS_LEFTX, 12000, 0), 0},
        {"B", button(SDL_CONTROLLER_BUTTON_B), 16u << 0},
        {"X", button(SDL_CONTROLLER_BUTTON_X), 16u << 1},
        {"A", button(SDL_CONTROLLER_BUTTON_A), 16u << 2},
        {"Y", button(SDL_CONTROLLER_BUTTON_Y), 16u << 3},
        {"left shoulder", button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 16u << 4},
        {"right shoulder", button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), 16u << 5},
        {"back", button(SDL_CONTROLLER_BUTTON_BACK), 16u << 6},
        {"left stick press", button(SDL_CONTROLLER_BUTTON_LEFTSTICK), 16u << 7},
        {"right stick press", button(SDL_CONTROLLER_BUTTON_RIGHTSTICK), 16u << 8},
        {"left trigger", axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX, SDL_JOYSTICK_AXIS_MIN), 16u << 9},
        {"right trigger", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX, SDL_JOYSTICK_AXIS_MIN), 16u << 10},
        {"start", button(SDL_CONTROLLER_BUTTON_START), 16u << 11},
    };
}

// Runs the game; at each frame, just before the input sampling (after the
// frame's events), calls the step for that frame, if any. A state set there is
// seen by SDL at the next frame's events, so it reaches the raw bits one frame
// later.
class ScriptedDriver : public LoopDriver {
public:
    std::map<int, std::function<void()>> steps;
    int lastFrame = 0;
    bool Paced() const override { return false; }
    void BeforeSampling(int frame) override {
        auto step = steps.find(frame);
        if (step != steps.end()) step->second();
    }
    bool StopAfter(int frame) override { return frame >= lastFrame; }
};

class PadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy driver's window never has the focus, and SDL drops pad
        // input while no window of the game has it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        options.dataDir = PERMOKA_DATA_DIR;
        options.savePath = dir.File("savedata.bin");
        ResetAllInput();
        // A two-player battle, where pad buttons only jump, fire and pause
        // (the title would take them as its own choices and could quit).
        FreshState();
        State().mainProcType = kProcBattle;
        State().playerCount = 2;
        State().selectedCharacter[0] = CharacterDefOf(0);
        State().selectedCharacter[1] = CharacterDefOf(1);
    }
    void TearDown() override { FreshState(); }
    // The terrain is made once and kept for the whole run: it stays.
    static void FreshState() {
        TerrainMap* terrain = State().terrainMap;
        State() = GameState{};
        State().terrainMap = terrain;
    }
    int Run() { return RunGame(options, driver); }

    TempDir dir;
    StartOptions options;
    ScriptedDriver driver;
};

TEST_F(PadsTest, PadsPluggedInWhileTheGameRunsBelongToPlayer1ThenPlayer2) {
    VirtualPad first, second;
    std::vector<std::string> seen;
    auto note = [&](const std::string& what) {
        seen.push_back(what + ": pads " + std::to_string(Pads::ConnectedCount()) + ", p1 " +
                       std::to_string(InputOf(0).raw[0]) + ", p2 " + std::to_string(InputOf(1).raw[0]));
    };
    driver.steps[3] = [&] {
        note("nothing plugged in");
        ASSERT_TRUE(first.Attach("first")) << SDL_GetError();
    };
    driver.steps[5] = [&] { first.Button(SDL_CONTROLLER_BUTTON_A, true); };
    driver.steps[7] = [&] {
        note("first pad, A down");
        first.Button(SDL_CONTROLLER_BUTTON_A, false);
        ASSERT_TRUE(second.Attach("second")) << SDL_GetError();
    };
    driver.steps[9] = [&] { second.Button(SDL_CONTROLLER_BUTTON_B, true); };
    driver.steps[11] = [&] {
        note("second pad, B down");
        first.Detach();
    };
    driver.steps[13] = [&] { note("first unplugged, B still down"); };
    driver.steps[15] = [&] { second.Button(SDL_CONTROLLER_BUTTON_B, false); };
    driver.steps[17] = [&] {
        note("B up");
        second.Detach();
    };
    driver.lastFrame = 20;
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(FrameNumber(), 21);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "nothing plugged in: pads 0, p1 0, p2 0",
                        "first pad, A down: pads 1, p1 64, p2 0",
                        "second pad, B down: pads 2, p1 0, p2 16",
                        "first unplugged, B still down: pads 1, p1 0, p2 16",
                        "B up: pads 1, p1 0, p2 0",
                    }));
}

TEST_F(PadsTest, EveryButtonTriggerAndStickDirectionReachesItsRawBit) {
    VirtualPad pad;
    const std::vector<Control> controls = Controls();
    std::vector<std::string> failures;
    driver.steps[2] = [&] { ASSERT_TRUE(pad.Attach("pad")) << SDL_GetError(); };
    int frame = 4;
    for (const Control& c : controls) {
        driver.steps[frame] = [&pad, &c] { c.set(pad, true); };
        driver.steps[frame + 2] = [&pad, &c, &failures] {
            if (InputOf(0).raw[0] != c.bits)
                failures.push_back(std::string(c.what) + " gave " + std::to_string(InputOf(0).raw[0]));
            c.set(pad, false);
        };
        driver.steps[frame + 4] = [&failures, &c] {
            if (InputOf(0).raw[0] != 0) failures.push_back(std::string(c.what) + " stayed down");
        };
        frame += 4;
    }
    driver.steps[frame + 1] = [&] { pad.Detach(); };
    driver.lastFrame = frame + 3;
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(FrameNumber(), frame + 4);  // every step ran
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(PadsTest, TheKeyConfigurationAssignsAndSwapsAPadButton) {
    VirtualPad pad;
    driver.steps[2] = [&] { ASSERT_TRUE(pad.Attach("pad")) << SDL_GetError(); };
    // B (pad button 1, Shot's) pressed while the Jump entry waits for a button:
    // Jump takes it and Shot gets Jump's old A.
    driver.steps[4] = [&] { pad.Button(SDL_CONTROLLER_BUTTON_B, true); };
    uint32_t newPress = 0;
    driver.steps[6] = [&] {
        newPress = InputOf(0).RawNewPress();
        AssignFromNewPress(kButtonJump, 1);
    };
    // Then X (pad button 2, nobody's) for Pause.
    driver.steps[7] = [&] {
        pad.Button(SDL_CONTROLLER_BUTTON_B, false);
        pad.Button(SDL_CONTROLLER_BUTTON_X, true);
    };
    driver.steps[9] = [&] { AssignFromNewPress(kButtonPause, 1); };
    driver.steps[10] = [&] { pad.Button(SDL_CONTROLLER_BUTTON_X, false); };
    // The pad's A now shoots.
    driver.steps[11] = [&] { pad.Button(SDL_CONTROLLER_BUTTON_A, true); };
    uint16_t held = 0;
    driver.steps[13] = [&] {
        held = InputOf(0).Held();
        pad.Detach();
    };
    driver.lastFrame = 15;
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(FrameNumber(), 16);
    EXPECT_EQ(newPress, 16u);
    EXPECT_EQ(InputOf(0).JumpMask(), 16u);
    EXPECT_EQ(InputOf(0).ShotMask(), 64u);
    EXPECT_EQ(InputOf(0).PauseMask(), 32u);
    EXPECT_EQ(held, kButtonShot);
    // And it is what the save keeps (lines 3 to 6: Jump, Shot, Angle, Pause).
    EXPECT_EQ(ReadFile(dir.File("savedata.bin")).substr(0, 27), "100\r\n100\r\n16\r\n64\r\n512\r\n32\r\n");
}

TEST(PadMappings, OnlyABoundedRegularFileIsRead) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    TempDir dir;
    const std::string line =
        "03000000de2800000112000001000000,Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
    WriteFile(dir.File("good.txt"), line);
    mkdir(dir.File("directory").c_str(), 0755);
    mkfifo(dir.File("fifo").c_str(), 0644);  // nothing ever writes it: opening it plainly would hang
    std::string huge;
    while (huge.size() <= (1u << 20)) huge += line;
    WriteFile(dir.File("huge.txt"), huge);
    EXPECT_TRUE(Pads::AddMappingFile(dir.File("good.txt")));
    for (const char* name : {"directory", "fifo", "huge.txt", "missing.txt"})
        EXPECT_FALSE(Pads::AddMappingFile(dir.File(name))) << name;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
