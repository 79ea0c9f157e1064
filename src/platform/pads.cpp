/*
 * Keeps up to two SDL game controllers open and turns their buttons, left stick and triggers into
 * raw bits. Open loads the extra mappings, then hands the devices already present to DeviceAdded,
 * the same path a hot-plugged pad takes; DeviceRemoved empties the slot again. These functions and
 * Read share the two slots, so a pad keeps its number while it stays open. SetSaveDirectory has to
 * come before Open to have an effect, and scripted bits replace the controllers in Read while they
 * are on.
 */
#include "platform/pads.h"

#include <SDL.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/data_paths.h"
#include "platform/os.h"

namespace Pads {
namespace {

SDL_GameController* slots[2] = {nullptr, nullptr};
std::string saveDirectory;
bool scriptedOn = false;
uint32_t scriptedBits[2] = {0, 0};

constexpr size_t kMaxMappingBytes = 1u << 20;

// Goes by instance id, since SDL's device indexes shift as pads come and go.
int SlotOf(SDL_JoystickID id) {
    for (int i = 0; i < 2; ++i)
        if (slots[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slots[i])) == id) return i;
    return -1;
}

// Entry n becomes bit 16 << n in Read, so this order is the raw bit layout: the third entry, A,
// gives 64.
constexpr SDL_GameControllerButton kButtons[] = {
    SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

}  // namespace

void SetScripted(bool on, uint32_t pad1, uint32_t pad2) {
    scriptedOn = on;
    scriptedBits[0] = pad1;
    scriptedBits[1] = pad2;
}

void SetSaveDirectory(const char* dir) { saveDirectory = dir ? dir : ""; }

bool AddMappingFile(const std::string& path) {
    // One byte over the limit is asked for, to tell a file of exactly the limit from a larger one.
    std::string text;
    // The full community list is well under this; SDL's adding is slow for
    // many lines, so a huge file would hold up the start for seconds.
    if (!ReadRegularFile(path, kMaxMappingBytes + 1, text)) {
        if (errno != ENOENT) std::fprintf(stderr, "permoka: %s could not be read; it is ignored\n", path.c_str());
        return false;
    }
    if (text.size() > kMaxMappingBytes) {
        std::fprintf(stderr, "permoka: %s is larger than %zu bytes; it is ignored\n", path.c_str(), kMaxMappingBytes);
        return false;
    }
    // SDL reads from text without copying it, so text must outlive rw; the 1 passed below makes
    // SDL close rw.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return false;
    return SDL_GameControllerAddMappingsFromRW(rw, 1) >= 0;
}

void Open() {
    // Mappings for pads SDL does not know yet: the data directory's, then the
    // one beside the save (when that is another file).
    std::string first = DataPath("gamecontrollerdb.txt");
    // Mappings go in before the device scan, because SDL_IsGameController is true only for a pad
    // that has one.
    AddMappingFile(first);
    if (!saveDirectory.empty()) {
        std::string second = saveDirectory + "/gamecontrollerdb.txt";
        if (!Os::SameFile(first, second)) AddMappingFile(second);
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) DeviceAdded(i);
}

void Close() {
    for (SDL_GameController*& pad : slots) {
        if (pad) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
}

void DeviceAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (SlotOf(id) >= 0) return;  // already open (the start-up scan and the event both report it)
    // The lowest free slot is taken: if pad 1 is pulled while pad 2 stays, the next pad becomes
    // pad 1. With both slots full the device is ignored.
    for (SDL_GameController*& pad : slots) {
        if (!pad) {
            pad = SDL_GameControllerOpen(deviceIndex);
            return;
        }
    }
}

void DeviceRemoved(int instanceId) {
    int slot = SlotOf(instanceId);
    if (slot < 0) return;
    SDL_GameControllerClose(slots[slot]);
    slots[slot] = nullptr;  // its buttons read as released from now on
}

uint32_t Read(int pad) {
    if (pad < 1 || pad > 2) return 0;
    if (scriptedOn) return scriptedBits[pad - 1];
    SDL_GameController* controller = slots[pad - 1];
    if (!controller || !SDL_GameControllerGetAttached(controller)) return 0;
    constexpr int kHalfWay = 16384;
    int stickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    int stickY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    uint32_t bits = 0;
    // SDL's Y axis grows downwards, so a positive stickY means down.
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || stickY > kHalfWay) bits |= 1;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || stickX < -kHalfWay) bits |= 2;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || stickX > kHalfWay) bits |= 4;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP) || stickY < -kHalfWay) bits |= 8;
    for (int n = 0; n < 9; ++n)
        if (SDL_GameControllerGetButton(controller, kButtons[n])) bits |= 16u << n;
    // The triggers are axes, so they get the half-way test too; they follow the nine table buttons
    // as 8192 and 16384.
    if (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kHalfWay) bits |= 16u << 9;
    if (SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kHalfWay) bits |= 16u << 10;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_START)) bits |= 16u << 11;
    return bits;
}

int ConnectedCount() { return (slots[0] ? 1 : 0) + (slots[1] ? 1 : 0); }

}  // namespace Pads
