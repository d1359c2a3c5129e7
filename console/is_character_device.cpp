// is_character_device: whether a handle is a console or another character
// device, as the platform says.
#include "console/text_stream.h"

bool is_character_device(platform::Handle handle) {
  return platform::is_character_device(handle);
}
