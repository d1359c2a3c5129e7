// int(x) and frac(x) of the decimal conversions, on 80-bit extended values.
#pragma once

// x truncated toward zero: an integral extended value, exact. The
// truncation is done as its own operation (the library's truncl), which
// leaves the unit's rounding mode as it found it.
inline long double int_part(long double x) { return __builtin_truncl(x); }

// x - int(x): exact, the difference holds only bits that x already has.
inline long double frac_part(long double x) { return x - int_part(x); }
