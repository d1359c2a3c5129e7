// The calculator's dialogue and its start-up steps.
#pragma once

// The calculator's dialogue: two numbers, an operation, the result, and the
// final wait for Enter. Never returns; the run ends in finish_run.
[[noreturn]] void run_dialogue();

// The start-up steps of the dialogue: floating-point mode, feature check,
// standard streams, no pending I/O error.
void initialise_runtime();
