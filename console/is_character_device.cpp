#include "console/text_stream.h"

bool is_character_device(platform::Handle handle) {
  return platform::is_character_device(handle);
}
