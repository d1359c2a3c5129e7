// Files of this test program open in binary mode unless asked otherwise.
//
// A death test's output reaches the test through a file that GoogleTest
// opens with fopen(name, "r"). The C runtime of Windows opens such a file in
// text mode, where every CR LF arrives as LF: the report's line ends, which
// the fault tests check byte for byte, would be lost on the way. The mode is
// set before main, so before any test runs.
#include <fcntl.h>
#include <stdlib.h>

namespace {

const bool binary_mode_set = [] {
  _fmode = _O_BINARY;
  return true;
}();

}  // namespace
