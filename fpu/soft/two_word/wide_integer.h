// The software unit's 128-bit unsigned integer where the compiler has none,
// or where the build asks for it (CALCULATOR_TWO_WORD_WIDE): two 64-bit
// words, with the built-in type's results.
#pragma once

#include "fpu/soft/two_word_integer.h"

namespace soft {

using Wide = TwoWords;
using WideQuotient = TwoWordsQuotient;

}  // namespace soft
