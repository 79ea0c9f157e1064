#pragma once
#include <cstdint>
#include <string>

// Game pads: SDL game controllers, hot-plugged. The first connected is pad 1,
// the second pad 2. Raw bits: 1 down, 2 left, 4 right, 8 up (d-pad or left
// stick past half-way), then button n is 16 << (n - 1): 1 B, 2 X, 3 A, 4 Y,
// 5 left shoulder, 6 right shoulder, 7 back, 8 left stick, 9 right stick,
// 10 left trigger, 11 right trigger, 12 start.
namespace Pads {

void Open();   // loads gamecontrollerdb.txt (data, then save directory) and opens connected pads
// Adds the pad descriptions of one gamecontrollerdb.txt: a regular file of at
// most 1 MiB, read once (a directory, FIFO or huge file is skipped, with a note
// on stderr unless it is simply not there). false when nothing was added.
bool AddMappingFile(const std::string& path);
void Close();
void DeviceAdded(int deviceIndex);
void DeviceRemoved(int instanceId);

// Raw bits of pad 1 or 2; 0 when no such pad is connected.
uint32_t Read(int pad);
int ConnectedCount();

// Scripted pads (permoka-sim, tests): while on, Read returns these bits.
void SetScripted(bool on, uint32_t pad1, uint32_t pad2);

// Where a gamecontrollerdb.txt beside the save file is looked for.
void SetSaveDirectory(const char* dir);

}  // namespace Pads
