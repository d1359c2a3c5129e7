// io_result_from_os_error: the code a failed system read leaves in
// io_result.
#include "console/text_stream.h"

namespace {

constexpr std::uint32_t error_sharing_violation = 32;
constexpr std::uint32_t error_dir_not_empty = 145;
constexpr std::uint32_t error_already_exists = 183;

// Codes 19 to 31 (write protect to general failure) become 150 to 162.
constexpr std::uint32_t first_shifted_error = 19;
constexpr std::uint32_t last_shifted_error = 31;
constexpr std::uint32_t shifted_error_offset = 131;

// Access denied.
constexpr std::uint16_t io_access_denied = 5;

}  // namespace

std::uint16_t io_result_from_os_error(std::uint32_t code) {
  if (code >= first_shifted_error && code <= last_shifted_error) {
    return static_cast<std::uint16_t>(code + shifted_error_offset);
  }
  switch (code) {
    case error_sharing_violation:
    case error_dir_not_empty:
    case error_already_exists:
      return io_access_denied;
    default:
      return static_cast<std::uint16_t>(code);
  }
}
