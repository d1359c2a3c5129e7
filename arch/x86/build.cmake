# The x87 unit is the processor's own: where long double is its format, it
# computes Extended, and it is the oracle of the software unit's tests.
set(CALCULATOR_X87 ON)
