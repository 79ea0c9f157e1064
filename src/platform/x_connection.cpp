#include "platform/x_connection.h"

#include "platform/os.h"

namespace XConnection {

void OnLost(void (*onLost)()) { Os::OnDisplayLost(onLost); }

}  // namespace XConnection
